#pragma once
// Scales a canvas so an interface authored for a reference resolution fits the screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class UiScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
 public:
  UiScaleMode uiScaleMode = UiScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  // 0 matches the width, 1 the height; between them a blend in log space.
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // ConstantPixelSize

  float ComputeScale(int screenWidth, int screenHeight) const;
};

}  // namespace engine
