/*
 * Integer damage arithmetic without state of its own, apart from the shared random generator.
 * Products are taken in 64 bits or as floats and brought back through Saturate, so extreme stats
 * stop at the int32 limits instead of wrapping.
 */
#include "sandbox/CombatSystem/DamageCalculator.h"

#include <cmath>
#include <limits>

#include "engine/core/Random.h"

int32_t DamageCalculator::Saturate(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int32_t DamageCalculator::Saturate(float value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // The largest float below 2^31: converting anything above it would be undefined.
  if (value >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int32_t DamageCalculator::NormalAttack(int32_t att, int32_t critRate, int32_t critDmg, bool& isCrit) {
  // A rate of 0 never crits and 100 always does, yet a number is drawn either way.
  isCrit = engine::Random::Range(0, 100) < critRate;
  return isCrit ? Saturate(int64_t{att} * critDmg / 100) : att;
}

int32_t DamageCalculator::SkillAttack(int32_t att, int32_t critRate, int32_t critDmg, int32_t skill, bool& isCrit) {
  isCrit = engine::Random::Range(0, 100) < critRate;
  int64_t base = isCrit ? int64_t{att} * critDmg : att;
  // Holding the base to int32 first keeps the second product within 64 bits.
  return Saturate(Saturate(base) * int64_t{skill});
}

int32_t DamageCalculator::FinalDmg(int32_t dmg, int32_t def, Objector*) {
  return Saturate((1.0f - static_cast<float>(def) / 100.0f) * static_cast<float>(dmg));
}

int32_t DamageCalculator::Percent(int32_t base, int32_t percent) {
  // For example, 50 percent of 7 is 3.5 and gives 3.
  return Saturate(static_cast<float>(int64_t{base} * percent) / 100.0f);
}

int32_t DamageCalculator::Resisted(int32_t dmg, int32_t resistance) {
  // Resistance above 100 turns the result negative, so callers hold it at 0; a negative resistance
  // raises the damage.
  return Saturate((1.0f + static_cast<float>(resistance) / -100.0f) * static_cast<float>(dmg));
}
