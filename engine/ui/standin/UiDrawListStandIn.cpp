// See Texture2DStandIn.cpp: used only until engine/render brings its own UiDrawList.cpp.
#include "engine/render/UiDrawList.h"

namespace engine {

// Only the layer's last batch is compared, so triangles keep their submission order. Returning to
// an earlier texture opens a further batch instead of rejoining the old one.
void UiDrawList::AddTriangles(UiLayer layer, const std::shared_ptr<Texture2D>& texture, const UiVertex* v,
                              size_t count, const Vec4* clipRect) {
  if (count == 0) return;
  auto& batches = layers_[static_cast<int>(layer)];
  bool clip = clipRect != nullptr;
  // Unclipped batches store a zero rectangle, and the test below ignores it unless clipping is on.
  Vec4 rect = clip ? *clipRect : Vec4(0);
  if (batches.empty() || batches.back().texture != texture || batches.back().clip != clip ||
      (clip && batches.back().clipRect != rect)) {
    UiBatch b;
    b.texture = texture;
    b.clip = clip;
    b.clipRect = rect;
    batches.push_back(std::move(b));
  }
  auto& out = batches.back().vertices;
  out.insert(out.end(), v, v + count);
}

void UiDrawList::AddQuad(UiLayer layer, const std::shared_ptr<Texture2D>& texture, const Vec4& r, const Vec4& uv,
                         const Color& color, const Vec4* clipRect) {
  // r is x, y, width, height, whereas uv holds two corners. For example, r = (10, 20, 30, 40)
  // spans (10, 20) to (40, 60).
  UiVertex a{{r.x, r.y}, {uv.x, uv.y}, color}, b{{r.x, r.y + r.w}, {uv.x, uv.w}, color};
  UiVertex c{{r.x + r.z, r.y + r.w}, {uv.z, uv.w}, color}, d{{r.x + r.z, r.y}, {uv.z, uv.y}, color};
  // Both triangles share the diagonal from a to c.
  UiVertex v[6] = {a, b, c, a, c, d};
  AddTriangles(layer, texture, v, 6, clipRect);
}

void UiDrawList::Clear() {
  // Keep the vertex storage of batches around: the interface redraws every frame.
  for (auto& l : layers_) l.clear();
}

}  // namespace engine
