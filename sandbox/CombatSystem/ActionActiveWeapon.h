#pragma once
// Switches a weapon's active state (a saber's blade) on or off.
#include "sandbox/CombatSystem/ActionControlSO.h"

class ActionActiveWeapon : public ActionControlSO {
 public:
  std::shared_ptr<engine::Sprite> activeSprite;  // not read

  void Action(engine::SceneObject* go, std::function<void()> callback) override;
  bool IsToggle(engine::SceneObject* go) override;
  void Deactive(engine::SceneObject* go) override;
};
