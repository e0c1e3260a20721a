#pragma once
// An element of a retained-mode interface document: a name, style classes, an inline style,
// children laid out in a row or a column (or placed absolutely), and a click event.
// Coordinates are panel units with the origin at the top left, y down.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

enum class FlexDirection { Column, Row };
enum class PositionMode { Relative, Absolute };

// Every field is optional: an unset one falls back to the classes' rules, then the default.
struct Style {
  std::optional<float> width, height, left, top;
  std::optional<float> padding, margin, flexGrow;
  std::optional<PositionMode> position;
  std::optional<FlexDirection> flexDirection;
  std::optional<Color> backgroundColor, color;
  std::optional<float> fontSize;
  std::optional<bool> display;  // false hides the element and takes it out of layout
  std::optional<TextAnchor> textAlign;
  // Fields set in `over` win.
  void Apply(const Style& over);
};

class UIDocument;

class VisualElement {
 public:
  explicit VisualElement(std::string name = {}) : name(std::move(name)) {}
  virtual ~VisualElement();
  VisualElement(const VisualElement&) = delete;
  VisualElement& operator=(const VisualElement&) = delete;

  std::string name;
  Style style;  // inline style
  bool pickable = true;

  // Style classes.
  void AddToClassList(const std::string& c);
  void RemoveFromClassList(const std::string& c);
  bool ClassListContains(const std::string& c) const;
  void EnableInClassList(const std::string& c, bool enable);
  const std::vector<std::string>& classes() const { return classes_; }

  // Children (owned). Add returns the added element.
  template <class T> T* Add(std::unique_ptr<T> child) {
    T* raw = child.get();
    AddChild(std::move(child));
    return raw;
  }
  template <class T, class... A> T* Add(A&&... args) { return Add(std::make_unique<T>(std::forward<A>(args)...)); }
  void Remove(VisualElement* child);
  void RemoveFromHierarchy();
  void Clear();
  VisualElement* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  VisualElement* ElementAt(int i) const { return children_[static_cast<size_t>(i)].get(); }
  // Where Add of the document's content goes (a scroll view's content container).
  virtual VisualElement* contentContainer() { return this; }

  // The first descendant (or this) matching name and class (empty = any) and type T.
  template <class T = VisualElement> T* Q(const std::string& name = {}, const std::string& cls = {});
  std::vector<VisualElement*> Query(const std::string& name = {}, const std::string& cls = {});

  // The resolved rectangle in panel units (x, y = top-left), as of the last layout.
  const UiRect& layout() const { return layout_; }
  // Raised after a layout pass moved or resized the element: old and new rectangles.
  Event<UiRect, UiRect> geometryChanged;
  // A press and release over the element (or a descendant without its own listener).
  Event<> clicked;

  // The style after classes and inline values (the document's sheet is read here).
  Style ResolvedStyle() const;
  UIDocument* document() const;

  // Layout hooks.
  virtual Vec2 ContentSize(const Style& s) const;
  virtual void LayoutChildren(const Style& s);
  void SetLayout(const UiRect& r);

 protected:
  friend class UIDocument;
  friend class ScrollView;
  void AddChild(std::unique_ptr<VisualElement> child);
  void Collect(std::vector<VisualElement*>& out, const std::string& name, const std::string& cls,
               bool firstOnly);
  Vec2 Measure() const;
  std::vector<std::string> classes_;
  std::vector<std::unique_ptr<VisualElement>> children_;
  VisualElement* parent_ = nullptr;
  UIDocument* document_ = nullptr;  // set on the root only
  UiRect layout_{};
  bool laidOut_ = false;
};

class Label : public VisualElement {
 public:
  explicit Label(std::string text = {}, std::string name = {}) : VisualElement(std::move(name)), text(std::move(text)) {}
  std::string text;
  Vec2 ContentSize(const Style& s) const override;
};

// A scrolling area: children go into contentContainer, which is shifted by scrollOffset and
// clipped to the view. Horizontal by default in this game's tab strips.
class ScrollView : public VisualElement {
 public:
  struct Scroller {
    float lowValue = 0, highValue = 0, value = 0;
  };
  explicit ScrollView(std::string name = {}, bool horizontal = true);
  VisualElement* contentContainer() override { return content_; }
  VisualElement* contentViewport() { return this; }
  bool horizontal;
  Vec2 scrollOffset() const { return offset_; }
  // Clamped to the scrollable range as of the last layout.
  void SetScrollOffset(Vec2 o);
  const Scroller& horizontalScroller() const { return hScroller_; }
  const Scroller& verticalScroller() const { return vScroller_; }
  Vec2 ContentSize(const Style& s) const override;
  void LayoutChildren(const Style& s) override;

 private:
  VisualElement* content_;
  Vec2 offset_{0};
  Scroller hScroller_, vScroller_;
};

template <class T> T* VisualElement::Q(const std::string& n, const std::string& cls) {
  std::vector<VisualElement*> all;
  Collect(all, n, cls, false);
  for (VisualElement* e : all)
    if (auto* t = dynamic_cast<T*>(e)) return t;
  return nullptr;
}

}  // namespace engine
