#pragma once
// A polyline drawn as a camera-facing ribbon whose width and colour run from start to end.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Material;
struct LineVertex;

class LineRenderer : public Component {
 public:
  std::shared_ptr<Material> material;  // null: the default line material
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor{1};
  Color endColor{1};
  // Positions are in world space, else relative to this object's transform.
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with copies of the last point (the origin when empty) or drops points from the end.
  void SetPositionCount(int count);
  void SetPosition(int index, const Vec3& p);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
  void SetColors(const Color& c) { startColor = endColor = c; }
  void SetWidth(float w) { startWidth = endWidth = w; }

  // Two triangles per segment facing `eye` (or along `viewForward` when orthographic).
  void BuildRibbon(const Vec3& eye, const Vec3& viewForward, bool orthographic,
                   std::vector<LineVertex>& out) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Vec3> positions_;
};

}  // namespace engine
