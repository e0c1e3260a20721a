#pragma once
// The stats of a catalogue item; every spawned object works on its own copy.
#include <cstdint>

class ObjectStat {
 public:
  int32_t atk = 0;
  int32_t hp = 0;
  float movementSpeed = 0;
  float reloadTime = 0;
  float projectileSpeed = 0;
  int32_t fireResistance = 0;    // percent
  int32_t poisonResistance = 0;  // percent

  ObjectStat() = default;
  ObjectStat(const ObjectStat& other) = default;
  ObjectStat& operator=(const ObjectStat& other) = default;

  // Scales attack, hit points (truncated toward zero) and walking speed; used by resizing.
  void Multi(float factor);
};
