#pragma once
// An axis-aligned box by centre and half-size.
#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Bounds() = default;
  Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
  Vec3 center{0};
  Vec3 extents{0};

  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  void SetMinMax(const Vec3& lo, const Vec3& hi) {
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
  void Encapsulate(const Vec3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
  bool Contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  // The world box around this box moved by `m` (which may rotate and scale).
  Bounds Transformed(const Mat4& m) const {
    Vec3 c = Vec3(m * Vec4(center, 1.0f));
    Vec3 e{0};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
  }
};

}  // namespace engine
