/*
 * Stores keys and events in time order and samples a bone's channels between them. Adding does the
 * sorting, by binary search, so that sampling can find the surrounding pair the same way. The
 * static Sample functions need at least one key; SampleRotation and SamplePosition check that
 * first and leave the output untouched when they return false.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {
template <class K> void InsertSorted(std::vector<K>& keys, K key) {
  // The upper bound puts a key after those of equal time, so keys at the same time stay in the
  // order they were added.
  auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                             [](float t, const K& k) { return t < k.time; });
  keys.insert(at, key);
}

// Index of the last key at or before `time` (keys non-empty).
template <class K> size_t KeyBefore(const std::vector<K>& keys, float time) {
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const K& k) { return t < k.time; });
  // A time before the first key also gives 0, so callers must compare times themselves.
  return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}
}  // namespace

void AnimationClip::AddRotationKey(const std::string& bone, float time, const Quat& rotation) {
  auto& keys = curves_[bone].rotations;
  Quat q = glm::normalize(rotation);
  // Neighbouring keys on the same hemisphere, so interpolation takes the short way.
  if (!keys.empty()) {
    size_t i = KeyBefore(keys, time);
    // A quaternion and its negative are the same rotation, so flipping the sign changes only the
    // path of the interpolation.
    if (glm::dot(keys[i].value, q) < 0) q = -q;
  }
  InsertSorted(keys, RotationKey{time, q});
}

void AnimationClip::AddPositionKey(const std::string& bone, float time, const Vec3& position) {
  InsertSorted(curves_[bone].positions, PositionKey{time, position});
}

void AnimationClip::AddEvent(AnimationEvent event) {
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

const BoneCurve* AnimationClip::Curve(const std::string& bone) const {
  auto it = curves_.find(bone);
  return it == curves_.end() ? nullptr : &it->second;
}

Quat AnimationClip::Sample(const std::vector<RotationKey>& keys, float time) {
  size_t i = KeyBefore(keys, time);
  // Outside the keys the nearest end value holds. Past this line the next key is strictly later
  // than the time, so the division below cannot be by zero, even with keys at equal times.
  if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
  const auto& a = keys[i];
  const auto& b = keys[i + 1];
  float t = (time - a.time) / (b.time - a.time);
  return glm::slerp(a.value, b.value, Math::Clamp01(t));
}

Vec3 AnimationClip::Sample(const std::vector<PositionKey>& keys, float time) {
  size_t i = KeyBefore(keys, time);
  if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
  const auto& a = keys[i];
  const auto& b = keys[i + 1];
  // With keys at 0.5 and 1.5, a time of 0.75 gives 0.25, a quarter of the way.
  float t = (time - a.time) / (b.time - a.time);
  return a.value + (b.value - a.value) * Math::Clamp01(t);
}

bool AnimationClip::SampleRotation(const std::string& bone, float time, Quat& out) const {
  const BoneCurve* c = Curve(bone);
  if (!c || c->rotations.empty()) return false;
  out = Sample(c->rotations, time);
  return true;
}

bool AnimationClip::SamplePosition(const std::string& bone, float time, Vec3& out) const {
  const BoneCurve* c = Curve(bone);
  if (!c || c->positions.empty()) return false;
  out = Sample(c->positions, time);
  return true;
}

}  // namespace engine
