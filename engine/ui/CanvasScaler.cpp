#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ComputeScale(int w, int h) const {
  if (uiScaleMode == UiScaleMode::ConstantPixelSize || referenceResolution.x <= 0 ||
      referenceResolution.y <= 0 || w <= 0 || h <= 0)
    return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Blending the logarithms keeps a 2x-wide and a 2x-tall screen symmetric around 1.
  float lw = std::log2(w / referenceResolution.x);
  float lh = std::log2(h / referenceResolution.y);
  float m = Math::Clamp01(matchWidthOrHeight);
  return std::exp2(lw + (lh - lw) * m);
}

}  // namespace engine
