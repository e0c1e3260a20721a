#pragma once
// A katana: never sticks and has no edge contacts; while held, its blade trigger cuts every body
// part it passes through, its holder's own included.
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "sandbox/items/Weapon.h"

class WeaponMeleeData;

class HalbrinKatana : public Weapon {
 public:
  // The weapon's entry as a blade's entry; null for an entry of another kind.
  WeaponMeleeData* WeaponData() const;

  engine::Ref<engine::Collider> col;  // the blade's trigger

  // As any blade: pushed along its own axis.
  void OnDrag(const engine::Vec3& target, const engine::Vec3& offset) override;
  void OnTriggerEnter(engine::Collider* other) override;
};
