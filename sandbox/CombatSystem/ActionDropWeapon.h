#pragma once
// Makes a character let go of the weapon it holds.
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionDropWeapon : public ActionControlSO {
 public:
  void Action(engine::SceneObject* go, std::function<void()> callback) override;
};
