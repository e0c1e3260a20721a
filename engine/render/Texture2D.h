#pragma once
// A 2D RGBA8 texture held on the CPU and uploaded by the renderer backend when changed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// Trilinear: bilinear within a mip level and blended between the two nearest levels, from a
// mipmap chain made at upload, so a texture drawn smaller than its pixels does not shimmer.
enum class FilterMode { Point, Bilinear, Trilinear };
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
  FilterMode filterMode = FilterMode::Trilinear;
  WrapMode wrapMode = WrapMode::Clamp;
  bool mipmapped() const { return filterMode == FilterMode::Trilinear; }

  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& mutablePixels() { return pixels_; }
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  // Marks the pixels changed so the backend uploads them before the next draw.
  void Apply() { ApplyRows(0, height_); }
  // Marks rows [begin, end) changed: the backend uploads only the rows changed since its last
  // upload.
  void ApplyRows(int begin, int end);
  unsigned revision() const { return revision_; }
  // The rows changed since the backend's last upload (begin == end: none), and the backend
  // saying it has them.
  int dirtyBegin() const { return dirtyBegin_; }
  int dirtyEnd() const { return dirtyEnd_; }
  void MarkUploaded(unsigned handle);

  // Backend-owned GPU handle (0 until uploaded).
  unsigned gpuHandle = 0;
  unsigned gpuRevision = ~0u;

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  unsigned revision_ = 0;
  int dirtyBegin_ = 0, dirtyEnd_ = 0;
};

}  // namespace engine
