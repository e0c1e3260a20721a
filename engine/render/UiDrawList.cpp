/*
 * Gathers interface triangles into batches per layer, joining those that follow each other with
 * the same texture and clip, so a frame needs few batches.
 */
#include "engine/render/UiDrawList.h"

namespace engine {

void UiDrawList::AddTriangles(UiLayer layer, const std::shared_ptr<Texture2D>& texture,
                              const UiVertex* v, size_t count, const Vec4* clipRect) {
  if (!v || count == 0) return;
  auto& batches = layers_[static_cast<int>(layer)];
  bool clip = clipRect != nullptr;
  Vec4 rect = clip ? *clipRect : Vec4(0);
  // Only the last batch is compared, because joining an earlier one would change the drawing
  // order: textures A, B, A give three batches.
  if (batches.empty() || batches.back().texture != texture || batches.back().clip != clip ||
      (clip && batches.back().clipRect != rect)) {
    batches.emplace_back();
    batches.back().texture = texture;
    batches.back().clip = clip;
    batches.back().clipRect = rect;
  }
  batches.back().vertices.insert(batches.back().vertices.end(), v, v + count);
}

void UiDrawList::AddQuad(UiLayer layer, const std::shared_ptr<Texture2D>& texture, const Vec4& r,
                         const Vec4& uv, const Color& color, const Vec4* clipRect) {
  UiVertex a{{r.x, r.y}, {uv.x, uv.y}, color};
  UiVertex b{{r.x + r.z, r.y}, {uv.z, uv.y}, color};
  UiVertex c{{r.x + r.z, r.y + r.w}, {uv.z, uv.w}, color};
  UiVertex d{{r.x, r.y + r.w}, {uv.x, uv.w}, color};
  // Two triangles share the diagonal from a to c; for a rect of 10, 20, 30, 40 it runs from (10,
  // 20) to (40, 60).
  const UiVertex v[6] = {a, b, c, a, c, d};
  AddTriangles(layer, texture, v, 6, clipRect);
}

void UiDrawList::Clear() {
  for (auto& l : layers_) l.clear();
}

}  // namespace engine
