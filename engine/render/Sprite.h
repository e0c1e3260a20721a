#pragma once
// A rectangle of a texture (in pixels, from the bottom left) with a pivot, as the interface
// and 2D content draw it. An asset like a material: registered by key, handed out shared.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct Sprite : Object {
  std::shared_ptr<Texture2D> texture;
  Vec4 rect{0};            // x, y, width, height in texture pixels
  Vec2 pivot{0.5f, 0.5f};  // in 0..1 of the rect
  float pixelsPerUnit = 100.0f;
  std::string name;
  Vec4 border{0};  // left, bottom, right, top in pixels: what a sliced image keeps unscaled

  const std::string& GetName() const override { return name; }

  // The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Vec4& rect = Vec4(-1),
                                        const Vec2& pivot = Vec2(0.5f)) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect.z < 0 && s->texture ? Vec4(0, 0, s->texture->width(), s->texture->height()) : rect;
    s->pivot = pivot;
    return s;
  }
  Vec2 size() const { return {rect.z, rect.w}; }
  // u0, v0, u1, v1 of the rect in the texture.
  Vec4 uv() const {
    if (!texture) return Vec4(0, 0, 1, 1);
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return Vec4(rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h);
  }
};

}  // namespace engine
