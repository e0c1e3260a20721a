#pragma once
// Vector types and the small math helpers the engine and the game share.
// Angles in degrees at this interface (as content authors think), radians inside glm.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // linear RGBA, 0..1

namespace Math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline Vec3 Right() { return {1, 0, 0}; }
inline Vec3 Up() { return {0, 1, 0}; }
inline Vec3 Forward() { return {0, 0, 1}; }

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float Repeat(float t, float length);
// Signed shortest difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);

Color ColorFromHex(unsigned rgb, float alpha = 1.0f);

// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler angles in degrees (each in [0, 360)) that Euler() maps back to q.
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
// Never NaN: a zero forward gives identity, a forward parallel to up picks another up.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat Slerp(const Quat& a, const Quat& b, float t);
float Angle(const Quat& a, const Quat& b);
// Unsigned angle between two vectors in degrees; 0 when either is zero.
float Angle(const Vec3& a, const Vec3& b);
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback = Vec3(0));
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);

}  // namespace Math
}  // namespace engine
