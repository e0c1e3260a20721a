/*
 * Turns a status effect record into calls on a character's effect handler, and reads such records
 * from data. Read checks the numbers up front; Apply passes duration and delay on unchecked. Burn
 * and poison go through two calls, one for the repeated damage and one for the status itself; the
 * other effects use only the second, and None uses neither.
 */
#include "sandbox/CombatSystem/GameStatusEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetRegistry.h"
#include "sandbox/CombatSystem/CharacterEffectHandler.h"

void GameStatusEffect::Apply(CharacterEffectHandler* handler, Objector* attacker, engine::SceneObject* affectedObj) const {
  if (!handler) return;
  // Truncated toward zero; a value beyond what an int holds is still a whole number of hit points.
  auto perTick = static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0f, 2147483520.0f));
  if (statusEffectName == BattleEffectType::Poison)
    handler->ApplyPoisonDamage(attacker, affectedObj, duration, timeDelay, perTick);
  else if (statusEffectName == BattleEffectType::Burn)
    handler->ApplyBurnDamage(attacker, affectedObj, duration, timeDelay, perTick);
  // Also runs for burn and poison, after their damage call. `value` and `timeDelay` play no part
  // here, so a stun or a slow carries only its duration.
  if (statusEffectName != BattleEffectType::None) handler->ApplyEffect(statusEffectName, duration, nullptr);
}

void GameStatusEffect::Read(GameStatusEffect& e, const engine::DataReader& r) {
  using T = BattleEffectType;
  e.statusEffectName = r.Enum<T>("statusEffectName", {{"None", T::None},
                                                      {"Stun", T::Stun},
                                                      {"Burn", T::Burn},
                                                      {"Slow", T::Slow},
                                                      {"KnockBack", T::KnockBack},
                                                      {"Poison", T::Poison}});
  e.duration = r.Get<float>("duration", 0.0f);
  e.value = r.Get<float>("value", 0.0f);
  e.timeDelay = r.Get<float>("timeDelay", 0.0f);
  // The finite test is needed because NaN compares false with `< 0` and would slip through.
  if (!std::isfinite(e.duration) || e.duration < 0) r.Error("duration", "must be 0 or more seconds");
  if (!std::isfinite(e.value)) r.Error("value", "must be a finite number");
  // An omitted `timeDelay` reads as 0: accepted for a stun, an error for a burn.
  bool ticks = e.statusEffectName == T::Burn || e.statusEffectName == T::Poison;
  // A damage-over-time effect without a wait would tick once per frame, at any frame rate.
  if (!std::isfinite(e.timeDelay) || e.timeDelay < 0 || (ticks && e.timeDelay <= 0))
    r.Error("timeDelay", ticks ? "must be above 0 seconds for a burn or a poison" : "must be 0 or more seconds");
}

void GameStatusEffect::Register(engine::AssetRegistry& registry) {
  registry.RegisterDataType<GameStatusEffect>("GameStatusEffect", &GameStatusEffect::Read);
}
