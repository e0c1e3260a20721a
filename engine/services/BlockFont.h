#pragma once
// A 5x7 block font made of rectangles, so the service overlays can write their few words
// ("AD", a placement, a countdown, "THANKS") without a font asset. Upper case, digits and a
// little punctuation; lower case prints as upper case, anything else as "?".
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class BlockFont {
 public:
  // Width in pixels of `text` with cells of `cell` pixels (a glyph is 5 cells, plus 1 apart).
  static float Width(std::string_view text, float cell);
  static float Height(float cell) { return 7 * cell; }
  // Rectangles (x, y, width, height; origin bottom left) of `text` whose bottom-left is `at`.
  static void Layout(std::string_view text, Vec2 at, float cell, std::vector<Vec4>& out);
};

}  // namespace engine
