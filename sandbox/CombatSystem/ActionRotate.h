#pragma once
// Turns the object to face the other way.
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionRotate : public ActionControlSO {
 public:
  void Action(engine::SceneObject* go, std::function<void()> callback) override;
};
