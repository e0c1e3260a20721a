#pragma once
// The entry of a weapon: holding pose, the attack's trigger and sound, reach and timing that the
// attack routines read, and the projectile a gun fires with its recoil.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "sandbox/CombatSystem/ComboHit.h"
#include "sandbox/GameData/AttackAnimation.h"
#include "sandbox/GameData/ItemData.h"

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
};
