/*
 * Serves random numbers from the current Runtime's RandomState, so the static calls advance one
 * shared sequence that InitState restarts; a Runtime must exist first.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
RandomState& State() { return Runtime::Current().random(); }
}  // namespace

void RandomState::Seed(uint64_t seed) {
  // SplitMix advances seed on each pass, so the four words differ and cannot all be zero, a state
  // the generator would never leave.
  for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**
uint64_t RandomState::NextU64() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

void Random::InitState(uint64_t seed) { State().Seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits first, as max - min can overflow int. Range(5, 8) has span 3 and yields 5
  // to 7.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(State().NextU64() % span));
}

float Random::Range(float min, float max) {
  // Dividing the top 24 bits by their largest value lets t reach exactly 1.
  float t = static_cast<float>(State().NextU64() >> 40) * (1.0f / 16777215.0f);
  return min + (max - min) * t;
}

float Random::value() { return Range(0.0f, 1.0f); }

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 v(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    // Rejecting points outside the ball keeps the density even, so the number of draws per call
    // varies.
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 v(Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    Vec3 v = insideUnitSphere();
    float l = glm::length(v);
    if (l > 1e-3f) return v / l;
  }
}

}  // namespace engine
