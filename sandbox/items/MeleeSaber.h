#pragma once
// A blade with a glowing edge that can be switched: its trigger objects hurt what they touch,
// at any speed, while it is switched on or held. It sticks and cuts like any blade.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "sandbox/items/MeleeWeapon.h"

class MeleeSaber : public MeleeWeapon {
 public:
  std::vector<engine::Ref<engine::SceneObject>> triggerObjs;

  // Only the object's own activation: the blade stays as the player left it.
  void Active() override;
  void ActiveToggle() override;
  void OnClaimed(DynamicObject* holder) override;
  void OnDropped() override;

  void OnTriggerEnter(engine::Collider* other) override;

 private:
  void ShowBlade(bool on);
};
