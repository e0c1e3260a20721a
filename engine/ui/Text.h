#pragma once
// A text label: UTF-8 string, size, colour, alignment and wrapping, drawn from a font atlas.
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class FontStyle { Normal, Bold };

class Text : public Graphic {
 public:
  // Labels let the pointer through unless asked: a caption over the world must not swallow
  // touches, and one on a button still reaches the button (handlers are found upwards).
  Text() { raycastTarget = false; }

  const std::string& text() const { return text_; }
  void SetText(std::string t);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  HorizontalWrapMode horizontalOverflow() const { return wrap_; }
  void SetHorizontalOverflow(HorizontalWrapMode m);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  FontStyle fontStyle() const { return style_; }
  void SetFontStyle(FontStyle s);
  // Null: the interface's default font (DejaVu Sans, bold for FontStyle::Bold).
  void SetFont(std::shared_ptr<Font> f);
  Font& font() const;

  // Width of the longest line without wrapping; height of the lines at the current width.
  Vec2 PreferredSize() const override;
  float preferredWidth() const { return PreferredSize().x; }
  float preferredHeight() const { return PreferredSize().y; }
  // Lines as laid out in the current rectangle.
  std::vector<TextLine> Lines() const;

  std::shared_ptr<Texture2D> mainTexture() const override;

 protected:
  void PopulateMesh(std::vector<UiVertex>& out, const UiRect& rect, float canvasScale) override;
  bool NeedsRebuild(float canvasScale) const override;
  bool SnapsQuadsToPixels() const override { return true; }

 private:
  void Changed();
  void Build(std::vector<UiVertex>& out, const UiRect& rect, float canvasScale, bool mayRetry);
  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 28;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode wrap_ = HorizontalWrapMode::Wrap;
  float lineSpacing_ = 1;
  FontStyle style_ = FontStyle::Normal;
  float builtScale_ = 0;
  unsigned builtGeneration_ = ~0u;
  Font* builtFont_ = nullptr;
};

}  // namespace engine
