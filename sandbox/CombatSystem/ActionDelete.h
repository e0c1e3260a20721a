#pragma once
// Sends the object back to its pool and closes the control bar.
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionDelete : public ActionControlSO {
 public:
  void Action(engine::SceneObject* go, std::function<void()> callback) override;
};
