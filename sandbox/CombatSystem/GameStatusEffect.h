#pragma once
// One status effect a hit carries: burn and poison deal damage over time. A plain record that
// hits copy into their lists; the content's effects are also data assets ("Effects/Burn").
#include "engine/assets/DataAsset.h"
#include "sandbox/CombatSystem/BattleEffectType.h"

namespace engine {
class AssetRegistry;
class DataReader;
class SceneObject;
}  // namespace engine
class CharacterEffectHandler;
class Objector;

class GameStatusEffect : public engine::DataAsset {
 public:
  BattleEffectType statusEffectName = BattleEffectType::None;
  float duration = 0;
  float value = 0;
  float timeDelay = 0;

  GameStatusEffect() = default;
  GameStatusEffect(BattleEffectType type, float duration, float value, float timeDelay)
      : statusEffectName(type), duration(duration), value(value), timeDelay(timeDelay) {}
  explicit GameStatusEffect(BattleEffectType type) : statusEffectName(type) {}
  // Copies are records of their own: the values travel, the asset's identity does not.
  GameStatusEffect(const GameStatusEffect& o)
      : engine::DataAsset(), statusEffectName(o.statusEffectName), duration(o.duration), value(o.value),
        timeDelay(o.timeDelay) {}
  GameStatusEffect& operator=(const GameStatusEffect& o) {
    statusEffectName = o.statusEffectName;
    duration = o.duration;
    value = o.value;
    timeDelay = o.timeDelay;
    return *this;
  }

  void Apply(CharacterEffectHandler* handler, Objector* attacker, engine::SceneObject* affectedObj) const;

  // Reads one effect (a file of its own or an entry of a hit); a bad field fails the asset.
  static void Read(GameStatusEffect& e, const engine::DataReader& r);
  static void Register(engine::AssetRegistry& registry);
};
