/*
 * Builds sprites from a texture and a pixel rectangle, and converts that rectangle to texture
 * coordinates.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/Texture2D.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, std::string name, Vec4 border) {
  // Read the size before the texture pointer is moved away below.
  Vec4 rect = texture ? Vec4(0, 0, texture->width(), texture->height()) : Vec4(0, 0, 1, 1);
  return Create(std::move(texture), rect, border, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Vec4 rect, Vec4 border,
                                       std::string name) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->border = border;
  s->name = std::move(name);
  return s;
}

Vec4 Sprite::uv() const {
  // Without a usable size the division below would fail, so the full range is returned.
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // In a 256x256 texture, the rectangle (64, 0, 64, 128) gives (0.25, 0, 0.5, 0.5).
  return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

}  // namespace engine
