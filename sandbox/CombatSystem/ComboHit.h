#pragma once
// One hit: a percentage of the attacker's attack stat and the status effects it applies.
#include <cstdint>
#include <vector>

#include "sandbox/CombatSystem/GameStatusEffect.h"

class ComboHit {
 public:
  int32_t damage = 100;
  std::vector<GameStatusEffect> listEffects;
  int32_t speed = 0;  // not read

  ComboHit() = default;
  ComboHit(int32_t damage, const std::vector<GameStatusEffect>& effects, int32_t speed)
      : damage(damage), listEffects(effects), speed(speed) {}
  // A plain 100% hit without effects.
  static ComboHit Plain() { return ComboHit(100, {}, 0); }
};
