/*
 * Caches a mesh in the element's local units and turns it into screen triangles on each Draw. The
 * cache is refilled when the dirty flag, a different rectangle or the subclass's NeedsRebuild asks
 * for it. Transform, tint and node alpha are applied afterwards to a copy, so fading or moving an
 * element reuses the cached mesh.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/TextLayout.h"

namespace engine {

void Graphic::SetColor(const Color& c) {
  if (c == color_) return;
  color_ = c;
  verticesDirty_ = true;
}

void Graphic::AddQuad(std::vector<UiVertex>& out, Vec2 a, Vec2 b, Vec2 ua, Vec2 ub, const Color& c) {
  UiVertex v0{{a.x, a.y}, {ua.x, ua.y}, c}, v1{{a.x, b.y}, {ua.x, ub.y}, c};
  UiVertex v2{{b.x, b.y}, {ub.x, ub.y}, c}, v3{{b.x, a.y}, {ub.x, ua.y}, c};
  out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
}

const std::vector<UiVertex>& Graphic::Draw(const UiNode& node, float canvasScale) {
  const UiRect& r = node.rect->rect();
  if (verticesDirty_ || !(r == builtRect_) || NeedsRebuild(canvasScale)) {
    mesh_.clear();
    PopulateMesh(mesh_, r, canvasScale);
    builtRect_ = r;
    verticesDirty_ = false;
  }
  if (mesh_.empty() || node.alpha <= 0) {
    scratch_.clear();
    return scratch_;
  }
  const Mat4& m = transform().localToWorldMatrix();
  scratch_.resize(mesh_.size());
  for (size_t i = 0; i < mesh_.size(); ++i) {
    const UiVertex& v = mesh_[i];
    scratch_[i].position = {m[0][0] * v.position.x + m[1][0] * v.position.y + m[3][0],
                            m[0][1] * v.position.x + m[1][1] * v.position.y + m[3][1]};
    scratch_[i].uv = v.uv;
    scratch_[i].color = v.color * tint_;
    scratch_[i].color.a *= node.alpha;
  }
  // Snapping has to follow the transform, since whole pixels exist only in screen space; mesh_
  // keeps its unsnapped positions.
  if (SnapsQuadsToPixels()) TextLayout::SnapQuadsToPixels(scratch_.data(), scratch_.size());
  return scratch_;
}

}  // namespace engine
