#pragma once
// The damage numbers: the critical roll on the attack stat, and the defence rule.
#include <cstdint>

class Objector;

class DamageCalculator {
 public:
  // Draws one integer in [0, 100) from the shared generator on every call; below `critRate`
  // the hit is critical and deals att x critDmg / 100.
  static int32_t NormalAttack(int32_t att, int32_t critRate, int32_t critDmg, bool& isCrit);
  // The same roll; a critical roll multiplies by `critDmg` itself; the result is `skill` times it.
  static int32_t SkillAttack(int32_t att, int32_t critRate, int32_t critDmg, int32_t skill, bool& isCrit);
  // (1 - def / 100) x dmg, truncated toward zero.
  static int32_t FinalDmg(int32_t dmg, int32_t def, Objector* target);
  // `percent` of `base`, truncated toward zero; the product is taken wide, so no stat overflows.
  static int32_t Percent(int32_t base, int32_t percent);
  // What is left of `dmg` after a resistance in whole percent (25 leaves 75 %), truncated.
  static int32_t Resisted(int32_t dmg, int32_t resistance);
  // A wide result held to what an int32 holds.
  static int32_t Saturate(int64_t value);
  static int32_t Saturate(float value);
};
