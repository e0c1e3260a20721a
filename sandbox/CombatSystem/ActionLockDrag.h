#pragma once
// Locks the object against dragging, or unlocks it.
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionLockDrag : public ActionControlSO {
 public:
  void Action(engine::SceneObject* go, std::function<void()> callback) override;
  bool IsToggle(engine::SceneObject* go) override;
  void Deactive(engine::SceneObject* go) override;
};
