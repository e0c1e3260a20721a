/*
 * Builds an opaque checker image from two colours packed as 0xRRGGBB.
 */
#include "engine/services/AdImage.h"

namespace engine {

AdImage AdImage::Checker(int size, uint32_t rgbA, uint32_t rgbB) {
  AdImage img;
  img.width = img.height = size;
  img.rgba.resize(static_cast<size_t>(size) * size * 4);
  // A size of 64 gives cells of 8 pixels; below 8 the quotient would be zero, and it is a divisor
  // in the loop.
  int cell = size >= 8 ? size / 8 : 1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint32_t c = ((x / cell + y / cell) % 2) ? rgbB : rgbA;
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = (c >> 16) & 0xff;
      p[1] = (c >> 8) & 0xff;
      p[2] = c & 0xff;
      p[3] = 0xff;
    }
  return img;
}

}  // namespace engine
