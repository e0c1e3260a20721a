#pragma once
// Screen-space triangles that the interface toolkit and the service overlays hand to the
// renderer each frame. Positions are pixels with the origin at the bottom left, y up.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture2D;

struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

// Where a batch goes: the game interface, or the overlays above it (ads, toasts).
enum class UiLayer { Interface = 0, Overlay = 1 };

struct UiBatch {
  std::shared_ptr<Texture2D> texture;  // null: plain colour (a white texel)
  std::vector<UiVertex> vertices;       // triangles, three vertices each
  bool clip = false;
  Vec4 clipRect{0};                     // x, y, width, height in pixels
};

class UiDrawList {
 public:
  // Appends to the last batch when texture and clip match, else starts a new one.
  void AddTriangles(UiLayer layer, const std::shared_ptr<Texture2D>& texture, const UiVertex* v,
                    size_t count, const Vec4* clipRect = nullptr);
  // An axis-aligned quad: rect = x, y, width, height; uv = u0, v0, u1, v1.
  void AddQuad(UiLayer layer, const std::shared_ptr<Texture2D>& texture, const Vec4& rect,
               const Vec4& uv, const Color& color, const Vec4* clipRect = nullptr);
  const std::vector<UiBatch>& Batches(UiLayer layer) const { return layers_[static_cast<int>(layer)]; }
  void Clear();

 private:
  std::vector<UiBatch> layers_[2];
};

}  // namespace engine
