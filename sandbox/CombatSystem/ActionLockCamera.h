#pragma once
// The camera follows the object, or stops following it.
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionLockCamera : public ActionControlSO {
 public:
  void Action(engine::SceneObject* go, std::function<void()> callback) override;
  bool IsToggle(engine::SceneObject* go) override;
};
