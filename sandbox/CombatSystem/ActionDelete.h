#pragma once
// Takes the object out of play by the delete buttons' rule and closes the control bar.
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionDelete : public ActionControlSO {
 public:
  void Action(engine::SceneObject* go, std::function<void()> callback) override;
};
