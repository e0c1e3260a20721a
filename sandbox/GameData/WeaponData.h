#pragma once
// The entry of a weapon: holding pose, the attack's trigger and sound, reach and timing that the
// attack routines read, and the projectile a gun fires with its recoil.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/tasks/Tasks.h"
#include "frame/EffectName.h"
#include "sandbox/CombatSystem/ComboHit.h"
#include "sandbox/GameData/AttackAnimation.h"
#include "sandbox/GameData/ItemData.h"

namespace engine {
class DataReader;
class Transform;
}  // namespace engine
class Objector;

class WeaponData : public ItemData {
 public:
  bool isLeftHand = false;
  int equipPosition = 0;  // not read
  int projectileId = 0;
  float range = 2;
  float forceThreshHold = 5;
  float attackInterval = 0.4f;
  std::map<int, AttackAnimation> AttackAnimations;  // not read
  std::shared_ptr<const ComboHit> hit;
  std::string attackName;
  float attackTime = 0.4f;
  std::shared_ptr<engine::AudioClip> attackClip;
  float forcePushForce = 0;
  engine::Vec3 claimedPosition{0};
  engine::Vec3 claimedRotation{0};

  // Runs Shoot on the attacker's object (it stops with that object); nothing without an attacker.
  virtual void Launch(Objector* attacker, engine::Transform* shootPoint);
  // The projectile shot with its recoil, at the end of the frame.
  virtual engine::Routine Shoot(engine::Ref<Objector> attacker, engine::Ref<engine::Transform> shootPoint);
};

// A blade's entry: the sound and effect of a hit, and whether and how hard it must strike to stick.
class WeaponMeleeData : public WeaponData {
 public:
  std::shared_ptr<engine::AudioClip> hitClip;
  EffectName hitEffect = EffectName::MeleeImpact;
  bool canStab = false;
  float forceToStab = 10;
};

// A gun's entry. The ammunition fields are carried, not read.
class WeaponGunData : public WeaponData {
 public:
  bool reloadOneAmmoAtATime = false;
  float reloadDuration = 0;
  bool unlimitAmmo = false;
  int maxAmmo = 0;
  int maxReserveAmmo = 0;
};

// Reads the fields every weapon entry shares (the item's and the weapon's); the readers of the
// kinds of weapon call it first and then read their own.
void ReadWeaponFields(WeaponData& d, const engine::DataReader& r);
