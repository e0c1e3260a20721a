#pragma once
// One status effect a hit carries: burn and poison deal damage over time.
#include "sandbox/CombatSystem/BattleEffectType.h"

namespace engine {
class SceneObject;
}
class CharacterEffectHandler;
class Objector;

class GameStatusEffect {
 public:
  BattleEffectType statusEffectName = BattleEffectType::None;
  float duration = 0;
  float value = 0;
  float timeDelay = 0;

  GameStatusEffect() = default;
  GameStatusEffect(BattleEffectType type, float duration, float value, float timeDelay)
      : statusEffectName(type), duration(duration), value(value), timeDelay(timeDelay) {}
  explicit GameStatusEffect(BattleEffectType type) : statusEffectName(type) {}

  void Apply(CharacterEffectHandler* handler, Objector* attacker, engine::SceneObject* affectedObj) const;
};
