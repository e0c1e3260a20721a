// CPU side of Texture2D and UiDrawList for builds without the renderer's own sources: the
// interface needs them to link and to be tested headless. Compiled only while
// engine/render has no implementation of its own (see engine/ui/CMakeLists.txt).
#include <algorithm>
#include <cstring>

#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

Texture2D::Texture2D(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 255) {}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, const uint8_t* rgba) {
  auto t = std::make_shared<Texture2D>(width, height);
  if (rgba) std::memcpy(t->pixels_.data(), rgba, t->pixels_.size());
  return t;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::Error("Texture2D: cannot read '", path, "'");
    return nullptr;
  }
  auto t = Create(w, h);
  // stb_image gives rows top-down; textures keep row 0 at the bottom.
  for (int y = 0; y < h; ++y)
    std::memcpy(&t->pixels_[static_cast<size_t>(h - 1 - y) * w * 4], data + static_cast<size_t>(y) * w * 4,
                static_cast<size_t>(w) * 4);
  stbi_image_free(data);
  t->name = path;
  return t;
}

Color Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace engine
