#pragma once
// A keyframed motion: local rotations and positions per bone name, a length, looping, and
// events at given times that call a handler by name on the animated object.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct AnimationEvent {
  AnimationEvent() = default;
  AnimationEvent(float at, std::string function, std::string argument = {})
      : time(at), functionName(std::move(function)), stringParameter(std::move(argument)) {}
  float time = 0;
  std::string functionName;
  // The optional argument; handlers that take none ignore it.
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

struct RotationKey {
  float time;
  Quat value;
};

struct PositionKey {
  float time;
  Vec3 value;
};

// The keys of one bone; either list may be empty (that channel keeps the bind pose).
struct BoneCurve {
  std::vector<RotationKey> rotations;
  std::vector<PositionKey> positions;
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name = {}, float length = 1.0f, bool loop = false)
      : name_(std::move(name)), length_(length), loop_(loop) {}

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  void SetLength(float length) { length_ = length > 0 ? length : 0; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  // Keys may be added in any order; they are kept sorted by time.
  void AddRotationKey(const std::string& bone, float time, const Quat& rotation);
  // Euler angles in degrees, as content is authored.
  void AddRotationKey(const std::string& bone, float time, const Vec3& eulerDegrees) {
    AddRotationKey(bone, time, Math::Euler(eulerDegrees));
  }
  void AddPositionKey(const std::string& bone, float time, const Vec3& position);
  void AddEvent(AnimationEvent event);

  const std::map<std::string, BoneCurve>& curves() const { return curves_; }
  const BoneCurve* Curve(const std::string& bone) const;
  const std::vector<AnimationEvent>& events() const { return events_; }

  // Interpolated values at a clip time (clamped to the keys' range); false when the bone has
  // no key on that channel.
  bool SampleRotation(const std::string& bone, float time, Quat& out) const;
  bool SamplePosition(const std::string& bone, float time, Vec3& out) const;
  static Quat Sample(const std::vector<RotationKey>& keys, float time);
  static Vec3 Sample(const std::vector<PositionKey>& keys, float time);

 private:
  std::string name_;
  float length_;
  bool loop_;
  std::map<std::string, BoneCurve> curves_;
  std::vector<AnimationEvent> events_;  // sorted by time
};

}  // namespace engine
