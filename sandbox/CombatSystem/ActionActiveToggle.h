#pragma once
// Starts a living object's attack; shows as on while it attacks.
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionActiveToggle : public ActionControlSO {
 public:
  void Action(engine::SceneObject* go, std::function<void()> callback) override;
  bool IsToggle(engine::SceneObject* go) override;
};
