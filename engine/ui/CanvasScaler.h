#pragma once
// Scales a canvas so an interface authored for a reference resolution fits the screen. The
// default is the game's landscape reference, matched on width and height equally: a 21:9
// phone and a 4:3 tablet both keep an interface laid out for 16:9 on screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class UiScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
 public:
  UiScaleMode uiScaleMode = UiScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920, 1080};
  // 0 matches the width, 1 the height; between them a blend in log space.
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1;  // ConstantPixelSize

  float ComputeScale(int screenWidth, int screenHeight) const;
};

}  // namespace engine
