#pragma once
// Makes a living object run its attack choice once; shows as on while it attacks.
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionAttack : public ActionControlSO {
 public:
  void Action(engine::SceneObject* go, std::function<void()> callback) override;
  bool IsToggle(engine::SceneObject* go) override;
};
