#pragma once
// Immediate-mode interface for components' OnGui step: draw a label this frame.
// Rectangles are screen pixels with the origin at the top left, y down.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

namespace engine {

struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// The look of immediate-mode labels (kept by the interface system).
struct GuiStyle {
  Color color{1, 1, 1, 1};
  float fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

class Gui {
 public:
  // Only inside OnGui; elsewhere it draws nothing.
  static void Label(const GuiRect& rect, const std::string& text);
  static GuiStyle& style();
};

}  // namespace engine
