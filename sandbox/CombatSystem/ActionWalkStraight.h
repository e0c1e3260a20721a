#pragma once
// A character walks straight on in the way it faces, or stops.
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionWalkStraight : public ActionControlSO {
 public:
  void Action(engine::SceneObject* go, std::function<void()> callback) override;
  bool IsToggle(engine::SceneObject* go) override;
  void Deactive(engine::SceneObject* go) override;
};
