#pragma once
// Pixels of an ad's image part (a native ad's icon, an in-game placement's creative), RGBA8,
// rows from the bottom; the game turns it into a texture of its own.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct AdImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  bool empty() const { return width == 0 || height == 0; }
  // A two-colour checker the stand-ins use as their creative.
  static AdImage Checker(int size, uint32_t rgbA, uint32_t rgbB);
};

}  // namespace engine
