#pragma once
// Stat bonuses of an object (whole numbers); nothing applies them yet.
#include <cstdint>

class CharacterStatBonusHandler {
 public:
  int32_t atk = 0;
  int32_t def = 0;
  int32_t rangeDef = 0;
  int32_t fireResistance = 0;

  void Clear() { atk = def = rangeDef = fireResistance = 0; }
};
