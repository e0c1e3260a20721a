#pragma once
// A character's dancing flag on or off.
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionDance : public ActionControlSO {
 public:
  void Action(engine::SceneObject* go, std::function<void()> callback) override;
  bool IsToggle(engine::SceneObject* go) override;
  void Deactive(engine::SceneObject* go) override;
};
