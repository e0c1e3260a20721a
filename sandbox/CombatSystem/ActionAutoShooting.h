#pragma once
// A gun's automatic fire on or off.
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionAutoShooting : public ActionControlSO {
 public:
  void Action(engine::SceneObject* go, std::function<void()> callback) override;
  bool IsToggle(engine::SceneObject* go) override;
  void Deactive(engine::SceneObject* go) override;
};
