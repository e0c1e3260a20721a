#pragma once
// The shared random generator: seeded, the same sequence on every platform.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class RandomState {
 public:
  explicit RandomState(uint64_t seed = 0x5eed) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t NextU64();
  // Uniform in [0, 1).
  float NextFloat() { return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f); }

 private:
  uint64_t s_[4];
};

class Random {
 public:
  static void InitState(uint64_t seed);
  // Integers: half-open [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Floats: closed [min, max].
  static float Range(float min, float max);
  static float value();  // [0, 1]
  static Vec3 insideUnitSphere();
  static Vec2 insideUnitCircle();
  static Vec3 onUnitSphere();
};

}  // namespace engine
