/*
 * Implements the angle, vector and quaternion helpers behind the degree-based interface, working
 * in radians only around glm and the standard trigonometric functions. Directions too short to
 * normalize are caught by SafeNormalize, and the rotation builders answer identity for them.
 * Cosines are clamped before acos, since rounding can push them just past 1 and yield NaN.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine::Math {

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDistance || len < kEpsilon) return target;
  return current + d / len * maxDistance;
}

float Repeat(float t, float length) {
  if (length <= 0) return 0;
  // Because floor rounds down, negative input wraps upward: t = -30 with length 360 gives 330. The
  // clamp absorbs rounding error.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20, the short way round.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

Color ColorFromHex(unsigned rgb, float alpha) {
  return Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
               alpha);
}

Quat Euler(const Vec3& degrees) {
  Vec3 r = degrees * kDeg2Rad;
  Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

static float Wrap360(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 360.0f - 1e-4f) w = 0;
  return w;
}

Vec3 ToEuler(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  // Rotation matrix of qy*qx*qz; read x from m[2][1] (row 1, column 2 in glm column-major).
  Mat4 m = glm::mat4_cast(q);
  // For this rotation order the element equals -sin(x), so x comes out between -90 and 90 before
  // wrapping.
  float sx = -m[2][1];
  sx = Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold z into y.
    y = std::atan2(-m[0][2], m[0][0]);
    // At x = 90 only y - z is determined (y + z at -90), so y carries it all and z is 0.
    z = 0;
  }
  return Vec3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  Vec3 a = SafeNormalize(axis);
  if (a == Vec3(0)) return Quat(1, 0, 0, 0);
  return glm::angleAxis(degrees * kDeg2Rad, a);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = SafeNormalize(forward);
  if (f == Vec3(0)) return Quat(1, 0, 0, 0);
  Vec3 u = SafeNormalize(up, Vec3(0, 1, 0));
  if (std::fabs(glm::dot(f, u)) > 0.9999f) {
    // Parallel to the hint: any perpendicular up gives a valid frame.
    u = std::fabs(f.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    u = glm::normalize(u - f * glm::dot(u, f));
  }
  // Up cross forward gives right; forward cross right then gives an up perpendicular to both, even
  // when the hint was tilted.
  Vec3 r = glm::normalize(glm::cross(u, f));
  Vec3 realUp = glm::cross(f, r);
  glm::mat3 m(r, realUp, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = SafeNormalize(from), b = SafeNormalize(to);
  if (a == Vec3(0) || b == Vec3(0)) return Quat(1, 0, 0, 0);
  float d = glm::dot(a, b);
  if (d > 0.99999f) return Quat(1, 0, 0, 0);
  // Opposite vectors have no unique axis, so any perpendicular serves for the half turn. Crossing
  // with x degenerates when a lies along x, and y is used then.
  if (d < -0.99999f) {
    Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
    if (glm::length(axis) < 1e-4f) axis = glm::cross(Vec3(0, 1, 0), a);
    return glm::angleAxis(kPi, glm::normalize(axis));
  }
  return glm::rotation(a, b);
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = Clamp(d, 0.0f, 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  // Rotations 90 degrees apart with maxDegrees 30 give t = 1/3; the cap at 1 prevents
  // overshooting.
  return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Angle(const Vec3& a, const Vec3& b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < kEpsilon || lb < kEpsilon) return 0;
  return std::acos(Clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float a = Angle(from, to);
  // The axis picks the sign: from x to y is +90 about z and -90 about -z.
  float s = glm::dot(axis, glm::cross(from, to));
  return s < 0 ? -a : a;
}

Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback) {
  float len = glm::length(v);
  if (!(len > kEpsilon) || !std::isfinite(len)) return fallback;
  return v / len;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
  Vec3 n = SafeNormalize(normal);
  return v - n * glm::dot(v, n);
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  float len = glm::length(v);
  return len > maxLength && len > 0 ? v / len * maxLength : v;
}

Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s) {
  Mat4 m = glm::mat4_cast(r);
  // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so a point
  // is scaled first, then rotated, then moved.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(t, 1);
  return m;
}

}  // namespace engine::Math
