#pragma once
// A region of a texture drawn by images, with the borders that a sliced image keeps unscaled.
// Pixel rows count from the bottom of the texture (v = 0), as the renderer uploads them.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Texture2D;

class Sprite {
 public:
  std::string name;
  std::shared_ptr<Texture2D> texture;
  Vec4 rect{0};    // pixels: x, y, width, height
  Vec4 border{0};  // pixels: left, bottom, right, top

  // The whole texture (null texture: a 1x1 white sprite).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, std::string name = {},
                                        Vec4 border = Vec4(0));
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Vec4 rect, Vec4 border,
                                        std::string name);
  // Normalised u0, v0, u1, v1 of the region.
  Vec4 uv() const;
  Vec2 size() const { return {rect.z, rect.w}; }
};

}  // namespace engine
