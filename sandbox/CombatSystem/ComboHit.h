#pragma once
// One hit: a percentage of the attacker's attack stat and the status effects it applies. A plain
// record held by attack routines and weapon data; the content's hits are data assets that they
// name by key ("Hits/Plain", "Hits/Burn", "Hits/Poison").
#include <cstdint>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "sandbox/CombatSystem/GameStatusEffect.h"

namespace engine {
class AssetRegistry;
class DataReader;
}  // namespace engine

class ComboHit : public engine::DataAsset {
 public:
  int32_t damage = 100;
  std::vector<GameStatusEffect> listEffects;
  int32_t speed = 0;  // not read

  ComboHit() = default;
  ComboHit(int32_t damage, const std::vector<GameStatusEffect>& effects, int32_t speed)
      : damage(damage), listEffects(effects), speed(speed) {}
  ComboHit(const ComboHit& o) : engine::DataAsset(), damage(o.damage), listEffects(o.listEffects), speed(o.speed) {}
  ComboHit& operator=(const ComboHit& o) {
    damage = o.damage;
    listEffects = o.listEffects;
    speed = o.speed;
    return *this;
  }
  // A plain 100% hit without effects.
  static ComboHit Plain() { return ComboHit(100, {}, 0); }

  // Reads a hit: "damage" (percent, default 100), "speed" (default 0) and "listEffects", the
  // keys of the effects it applies, in order ("Effects/Burn").
  static void Read(ComboHit& hit, const engine::DataReader& r);
  // The types "ComboHit" and "GameStatusEffect".
  static void Register(engine::AssetRegistry& registry);
};
