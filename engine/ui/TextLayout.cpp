/*
 * Breaks text into lines, measures them and emits six vertices for each visible glyph. AppendQuads
 * gets its byte ranges and widths from Lines, then walks each range again with the same advances
 * and kerning to place the glyphs. SnapQuadsToPixels works afterwards on those vertices and relies
 * on their order.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <cmath>

namespace engine {

float TextLayout::Width(const Font& font, const std::string& text, size_t begin, size_t end, float size) {
  float w = 0;
  uint32_t prev = 0;
  for (size_t i = begin; i < end;) {
    uint32_t cp = DecodeUtf8(text, i);
    if (prev) w += font.Kerning(prev, cp, size);
    w += font.Advance(cp, size);
    prev = cp;
  }
  return w;
}

std::vector<TextLine> TextLayout::Lines(const Font& font, const std::string& text, float size,
                                        float maxWidth, bool wrap) {
  std::vector<TextLine> lines;
  // A width of zero or less turns wrapping off, which PreferredSize uses to measure unbroken
  // lines.
  bool limit = wrap && maxWidth > 0;
  TextLine cur{0, 0, 0};
  size_t lastSpace = std::string::npos;  // byte index of the last space on this line
  float widthAtSpace = 0;
  uint32_t prev = 0;
  size_t i = 0;
  while (i < text.size()) {
    size_t at = i;
    uint32_t cp = DecodeUtf8(text, i);
    if (cp == '\n') {
      cur.end = at;
      lines.push_back(cur);
      // The next line starts after the newline, so text ending in one yields a last, empty line.
      cur = {i, i, 0};
      lastSpace = std::string::npos;
      prev = 0;
      continue;
    }
    if (cp == '\r') continue;
    float adv = font.Advance(cp, size) + (prev ? font.Kerning(prev, cp, size) : 0);
    // Spaces never force a break, and a line keeps at least one character, so a very narrow width
    // still makes progress.
    if (limit && cp != ' ' && cur.width + adv > maxWidth && at > cur.begin) {
      if (lastSpace != std::string::npos) {
        // Back to the last space: the word moves to the next line whole.
        lines.push_back({cur.begin, lastSpace, widthAtSpace});
        size_t restart = lastSpace + 1;
        // At 10 units a character and a limit of 50, "abc defg" overflows at "e": "abc" is stored
        // with width 30, and the new line starts at "d" with width 10.
        cur = {restart, restart, Width(font, text, restart, at, size)};
        lastSpace = std::string::npos;
      } else {
        cur.end = at;
        lines.push_back(cur);
        cur = {at, at, 0};
      }
      prev = 0;
      adv = font.Advance(cp, size);
    }
    if (cp == ' ') {
      lastSpace = at;
      widthAtSpace = cur.width;
    }
    cur.width += adv;
    prev = cp;
  }
  cur.end = text.size();
  // Added unconditionally, so the result is never empty; AppendQuads relies on that when it
  // computes `lines.size() - 1`.
  lines.push_back(cur);
  // Trailing spaces do not count towards a wrapped line's width (they hang in the margin).
  for (auto& l : lines)
    while (l.end > l.begin && text[l.end - 1] == ' ') {
      --l.end;
      l.width -= font.Advance(' ', size);
    }
  return lines;
}

void TextLayout::SnapQuadsToPixels(UiVertex* v, size_t count) {
  for (size_t q = 0; q + 6 <= count; q += 6) {
    // One shift, taken from the first vertex, serves the whole quad and so keeps its size.
    Vec2 shift = glm::round(v[q].position) - v[q].position;
    // Rounded once more: a whole-pixel bitmap lands on whole pixels exactly, and a scaled one
    // (a pressed button) still covers whole pixels.
    for (size_t k = q; k < q + 6; ++k) v[k].position = glm::round(v[k].position + shift);
  }
}

void TextLayout::AppendQuads(std::vector<UiVertex>& out, Font& f, const std::string& text, float size,
                             const UiRect& r, TextAnchor alignment, bool wrap, float lineSpacing,
                             const Color& color, float pixelScale) {
  float scale = pixelScale > 0 ? pixelScale : 1.0f;
  int px = std::max(1, static_cast<int>(std::lround(size * scale)));
  // Wrapping uses the unscaled size, so line breaks do not change with the pixel scale.
  auto lines = Lines(f, text, size, r.width, wrap);
  float lineH = f.LineHeight(size) * lineSpacing;
  float total = (f.Ascent(size) - f.Descent(size)) + (lines.size() - 1) * lineH;
  int a = static_cast<int>(alignment);
  // The enum runs in rows of three: MiddleRight is 5, giving row 1 and column 2.
  int row = a / 3, col = a % 3;
  // Y points up. In a rectangle 100 high, a 40 high block in the middle row has its top at 70.
  float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) * 0.5f : r.y + total;
  float baseline = top - f.Ascent(size);
  for (const TextLine& line : lines) {
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - line.width) * 0.5f : r.x + r.width - line.width;
    uint32_t prev = 0;
    for (size_t i = line.begin; i < line.end;) {
      uint32_t cp = DecodeUtf8(text, i);
      if (prev) x += f.Kerning(prev, cp, size);
      const BakedGlyph& g = f.Bake(cp, px);
      // A glyph without a bitmap, such as a space, adds no quad but still advances the pen.
      if (g.size.x > 0 && g.size.y > 0) {
        // Pen positions use exact metrics; bitmaps are whole screen pixels.
        Vec2 mn = {x + g.offset.x / scale, baseline + g.offset.y / scale};
        Vec2 mx = mn + g.size / scale;
        UiVertex v0{mn, {g.uv.x, g.uv.y}, color}, v1{{mn.x, mx.y}, {g.uv.x, g.uv.w}, color};
        UiVertex v2{mx, {g.uv.z, g.uv.w}, color}, v3{{mx.x, mn.y}, {g.uv.z, g.uv.y}, color};
        // Two triangles sharing a diagonal. The lower-left corner comes first and is the one
        // SnapQuadsToPixels aligns.
        out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
      }
      x += f.Advance(cp, size);
      prev = cp;
    }
    baseline -= lineH;
  }
}

}  // namespace engine
