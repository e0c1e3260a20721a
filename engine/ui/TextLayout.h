#pragma once
// Breaks a UTF-8 string into lines for a font, size and width, and measures them.
#include <string>
#include <vector>

#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Font;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct TextLine {
  size_t begin = 0, end = 0;  // byte range, without the breaking space or newline
  float width = 0;
};

class TextLayout {
 public:
  // `maxWidth` <= 0 or !wrap: lines break only at newlines. Words longer than the width
  // break between characters.
  static std::vector<TextLine> Lines(const Font& font, const std::string& text, float size,
                                     float maxWidth, bool wrap);
  // Appends the glyph quads of `text` laid out in `rect` (y up). `pixelScale` is screen pixels
  // per unit of `rect`: glyphs are baked at size x pixelScale and drawn back at 1/pixelScale.
  static void AppendQuads(std::vector<UiVertex>& out, Font& font, const std::string& text, float size,
                          const UiRect& rect, TextAnchor alignment, bool wrap, float lineSpacing,
                          const Color& color, float pixelScale);
  // Moves each quad of `v` (six vertices from AppendQuads, in screen pixels) so its corners
  // lie on whole pixels; a bitmap of whole pixels keeps its size.
  static void SnapQuadsToPixels(UiVertex* v, size_t count);
  static float Width(const Font& font, const std::string& text, size_t begin, size_t end, float size);
};

}  // namespace engine
