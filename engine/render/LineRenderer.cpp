/*
 * Stores the points of a line and turns them into triangles that face the viewer. BuildRibbon
 * moves the points to world space, finds a half-width offset at each one and joins neighbouring
 * offsets into quads. The component registers with the RenderSystem while enabled.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
  count = std::max(0, count);
  // Growing two points to five appends three copies of the second.
  Vec3 fill = positions_.empty() ? Vec3(0) : positions_.back();
  positions_.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index >= 0 && index < positionCount()) positions_[index] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[index] : Vec3(0);
}

void LineRenderer::BuildRibbon(const Vec3& eye, const Vec3& viewForward, bool orthographic,
                               std::vector<LineVertex>& out) const {
  size_t n = positions_.size();
  // A single point has no direction, and n - 1 is a divisor below.
  if (n < 2) return;
  const Mat4& m = transform().localToWorldMatrix();
  std::vector<Vec3> p(n);
  for (size_t i = 0; i < n; ++i) p[i] = useWorldSpace ? positions_[i] : Vec3(m * Vec4(positions_[i], 1));
  auto side = [&](size_t i) {
    // Inner points use the line between both neighbours, ends their one segment: with three
    // points, p1 - p0, p2 - p0 and p2 - p1.
    Vec3 tangent = p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0];
    Vec3 toEye = orthographic ? -viewForward : eye - p[i];
    Vec3 s = Math::SafeNormalize(glm::cross(tangent, toEye));
    // The cross product vanishes when the line runs straight at the viewer or its points coincide;
    // world z is tried next, then +y.
    if (glm::dot(s, s) == 0) s = Math::SafeNormalize(glm::cross(tangent, Vec3(0, 0, 1)), Vec3(0, 1, 0));
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    return s * (Math::LerpUnclamped(startWidth, endWidth, t) * 0.5f);
  };
  // Each offset serves the end of one quad and the start of the next, so segments meet without a
  // gap.
  Vec3 prevSide = side(0);
  for (size_t i = 0; i + 1 < n; ++i) {
    Vec3 nextSide = side(i + 1);
    float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
    float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
    Color c0 = glm::mix(startColor, endColor, t0), c1 = glm::mix(startColor, endColor, t1);
    LineVertex a{p[i] - prevSide, c0}, b{p[i] + prevSide, c0};
    LineVertex c{p[i + 1] + nextSide, c1}, d{p[i + 1] - nextSide, c1};
    // Six vertices per segment are appended; what out already holds stays.
    out.insert(out.end(), {a, b, c, a, c, d});
    prevSide = nextSide;
  }
}

void LineRenderer::OnEnable() { Runtime::Current().GetSystem<RenderSystem>().Add(this); }
void LineRenderer::OnDisable() { Runtime::Current().GetSystem<RenderSystem>().Remove(this); }

}  // namespace engine
