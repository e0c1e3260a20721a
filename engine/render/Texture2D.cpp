/*
 * Keeps the pixels of a texture on the CPU and tracks which rows the backend still has to upload.
 * Writing pixels changes memory only; ApplyRows then widens the dirty range and raises the
 * revision, and MarkUploaded records that revision and empties the range.
 */
#include "engine/render/Texture2D.h"

#include <stb_image.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Texture2D::Texture2D(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 255) {}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, const uint8_t* rgba) {
  auto t = std::make_shared<Texture2D>(width, height);
  // The caller's buffer must hold width * height * 4 bytes; without one the texture stays opaque
  // white.
  if (rgba) std::copy(rgba, rgba + t->pixels_.size(), t->pixels_.begin());
  return t;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path) {
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);  // rows bottom-up, as the GPU samples them
  uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::Error("Texture2D: cannot read image '", path, "': ", stbi_failure_reason());
    return nullptr;
  }
  auto t = Create(w, h, data);
  stbi_image_free(data);
  t->name = path;
  return t;
}

void Texture2D::ApplyRows(int begin, int end) {
  begin = std::clamp(begin, 0, height_);
  // Clamping against begin turns a reversed range into an empty one.
  end = std::clamp(end, begin, height_);
  if (begin == end) return;
  if (dirtyBegin_ == dirtyEnd_) {
    dirtyBegin_ = begin;
    dirtyEnd_ = end;
  } else {
    // One range covers all pending changes: rows 2..4 and then 10..12 leave 2..12 to upload.
    dirtyBegin_ = std::min(dirtyBegin_, begin);
    dirtyEnd_ = std::max(dirtyEnd_, end);
  }
  ++revision_;
}

void Texture2D::MarkUploaded(unsigned handle) {
  gpuHandle = handle;
  gpuRevision = revision_;
  dirtyBegin_ = dirtyEnd_ = 0;
}

Color Texture2D::GetPixel(int x, int y) const {
  // Reads outside the image return the nearest edge pixel, whereas SetPixel ignores such writes.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  // Adding 0.5 rounds to nearest, so 0.5 is stored as 128.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(Math::Clamp01(c[i]) * 255.0f + 0.5f);
}

}  // namespace engine
