/*
 * Keeps a label's string and style, measures it and turns it into glyph quads through TextLayout.
 * Setters mark the vertices dirty, and the layout too where the measured size may change. Build
 * records the scale, font and atlas generation it used, and NeedsRebuild compares them with the
 * current ones to find stale quads.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Text::Changed() {
  SetVerticesDirty();
  MarkLayoutDirty();
}
void Text::SetText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  Changed();
}
void Text::SetFontSize(int s) {
  if (s == fontSize_) return;
  fontSize_ = s;
  Changed();
}
// Alignment only shifts lines inside the rectangle, so the layout is not marked.
void Text::SetAlignment(TextAnchor a) { alignment_ = a, SetVerticesDirty(); }
void Text::SetHorizontalOverflow(HorizontalWrapMode m) { wrap_ = m, Changed(); }
void Text::SetLineSpacing(float s) { lineSpacing_ = s, Changed(); }
void Text::SetFontStyle(FontStyle s) { style_ = s, Changed(); }
void Text::SetFont(std::shared_ptr<Font> f) { font_ = std::move(f), Changed(); }

// The font style matters only here, when no font has been set.
Font& Text::font() const {
  if (font_) return *font_;
  return Runtime::Current().GetSystem<UiSystem>().DefaultFont(style_ == FontStyle::Bold);
}

std::shared_ptr<Texture2D> Text::mainTexture() const { return font().atlas(); }

std::vector<TextLine> Text::Lines() const {
  const RectTransform* rt = rectTransform();
  float width = rt ? rt->rect().width : 0;
  return TextLayout::Lines(font(), text_, static_cast<float>(fontSize_), width,
                           wrap_ == HorizontalWrapMode::Wrap);
}

Vec2 Text::PreferredSize() const {
  Font& f = font();
  float size = static_cast<float>(fontSize_);
  float w = 0;
  for (auto& l : TextLayout::Lines(f, text_, size, 0, false)) w = std::max(w, l.width);
  // The line count depends on the rectangle's present width, so the height is right only once the
  // width is settled. Empty text still counts as one line.
  size_t n = Lines().size();
  // Ascent 20, descent -5, line height 30 and three lines at spacing 1 give 25 + 60 = 85.
  float h = n == 0 ? 0 : (f.Ascent(size) - f.Descent(size)) + (n - 1) * f.LineHeight(size) * lineSpacing_;
  return {std::ceil(w), std::ceil(h)};
}

bool Text::NeedsRebuild(float canvasScale) const {
  const Font& f = font();
  return builtScale_ != canvasScale || builtGeneration_ != f.generation() || builtFont_ != &f;
}

void Text::PopulateMesh(std::vector<UiVertex>& out, const UiRect& r, float canvasScale) {
  Build(out, r, canvasScale, true);
}

void Text::Build(std::vector<UiVertex>& out, const UiRect& r, float canvasScale, bool mayRetry) {
  Font& f = font();
  Runtime::Current().GetSystem<UiSystem>().NoteFont(f);
  builtScale_ = canvasScale;
  builtFont_ = &f;
  // Taken before baking, so a change during AppendQuads shows that earlier quads may point into
  // the old atlas.
  unsigned gen = f.generation();
  TextLayout::AppendQuads(out, f, text_, static_cast<float>(fontSize_), r, alignment_,
                          wrap_ == HorizontalWrapMode::Wrap, lineSpacing_, color_, canvasScale);
  if (f.generation() != gen && mayRetry) {
    // The atlas filled up while baking this text: build once more against the fresh atlas.
    out.clear();
    // Passing false limits this to one retry, so text that keeps filling the atlas cannot recurse
    // forever.
    Build(out, r, canvasScale, false);
    return;
  }
  builtGeneration_ = f.generation();
}

}  // namespace engine
