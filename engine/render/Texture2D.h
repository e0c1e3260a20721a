#pragma once
// A 2D RGBA8 texture held on the CPU and uploaded by the renderer backend when changed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture2D : public Object {
 public:
  Texture2D(int width, int height);
  static std::shared_ptr<Texture2D> Create(int width, int height, const uint8_t* rgba = nullptr);
  // Decodes a PNG (or any format stb_image reads); null with an error logged on failure.
  static std::shared_ptr<Texture2D> Load(const std::string& path);

  int width() const { return width_; }
  int height() const { return height_; }
  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Clamp;

  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& mutablePixels() { return pixels_; }
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  // Marks the pixels changed so the backend uploads them before the next draw.
  void Apply() { ++revision_; }
  unsigned revision() const { return revision_; }

  // Backend-owned GPU handle (0 until uploaded).
  unsigned gpuHandle = 0;
  unsigned gpuRevision = ~0u;

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  unsigned revision_ = 0;
};

}  // namespace engine
