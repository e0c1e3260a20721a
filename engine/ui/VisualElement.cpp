/*
 * Lays out a tree of owned elements. Measure and ContentSize work out sizes from the children
 * upward; LayoutChildren then hands rectangles downward through SetLayout, which reports changes
 * to the document. Both directions read ResolvedStyle, which is computed anew on each call from
 * the document's class rules and the inline style. ScrollView sends added children to an inner
 * container, and its layout updates the scroll ranges before it places that container at the
 * scroll offset.
 */
#include "engine/ui/VisualElement.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Style::Apply(const Style& o) {
  // An unset field in o leaves the current value alone, so styles can be layered by applying them
  // one after another.
  auto take = [](auto& mine, const auto& theirs) {
    if (theirs) mine = theirs;
  };
  take(width, o.width), take(height, o.height), take(left, o.left), take(top, o.top);
  take(padding, o.padding), take(margin, o.margin), take(flexGrow, o.flexGrow);
  take(position, o.position), take(flexDirection, o.flexDirection);
  take(backgroundColor, o.backgroundColor), take(color, o.color), take(fontSize, o.fontSize);
  take(display, o.display), take(textAlign, o.textAlign);
}

VisualElement::~VisualElement() = default;

void VisualElement::AddToClassList(const std::string& c) {
  if (!ClassListContains(c)) classes_.push_back(c);
}
void VisualElement::RemoveFromClassList(const std::string& c) {
  classes_.erase(std::remove(classes_.begin(), classes_.end(), c), classes_.end());
}
bool VisualElement::ClassListContains(const std::string& c) const {
  return std::find(classes_.begin(), classes_.end(), c) != classes_.end();
}
void VisualElement::EnableInClassList(const std::string& c, bool on) {
  if (on) AddToClassList(c);
  else RemoveFromClassList(c);
}

void VisualElement::AddChild(std::unique_ptr<VisualElement> child) {
  // Adding to a ScrollView lands in its content element. That element is its own contentContainer,
  // which ends the forwarding.
  VisualElement* target = contentContainer();
  if (target && target != this) return target->AddChild(std::move(child));
  if (child->parent_) child->RemoveFromHierarchy();
  child->parent_ = this;
  children_.push_back(std::move(child));
}

void VisualElement::Remove(VisualElement* child) {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) {
      children_.erase(children_.begin() + static_cast<long>(i));
      return;
    }
  // Children added through a ScrollView live in its container, so a miss among the direct children
  // is retried there.
  if (VisualElement* c = contentContainer(); c && c != this) c->Remove(child);
}

void VisualElement::RemoveFromHierarchy() {
  if (parent_) parent_->Remove(this);  // destroys this element
}

void VisualElement::Clear() {
  VisualElement* c = contentContainer();
  if (c && c != this) return c->Clear();
  children_.clear();
}

void VisualElement::Collect(std::vector<VisualElement*>& out, const std::string& n, const std::string& cls,
                            bool firstOnly) {
  // The walk is depth first with a parent ahead of its children, so results come in tree order,
  // starting with this element if it matches.
  if ((n.empty() || name == n) && (cls.empty() || ClassListContains(cls))) {
    out.push_back(this);
    if (firstOnly) return;
  }
  for (auto& c : children_) {
    c->Collect(out, n, cls, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

std::vector<VisualElement*> VisualElement::Query(const std::string& n, const std::string& cls) {
  std::vector<VisualElement*> out;
  Collect(out, n, cls, false);
  return out;
}

UIDocument* VisualElement::document() const {
  const VisualElement* e = this;
  while (e->parent_) e = e->parent_;
  return e->document_;
}

Style VisualElement::ResolvedStyle() const {
  Style s;
  // Rules apply in the order of the sheet, not of the element's classes: if two matching rules set
  // width, the later one in styleSheet wins, unless the inline style sets it too. An element
  // outside a document gets its inline style only.
  if (UIDocument* d = document())
    for (auto& [cls, rule] : d->styleSheet)
      if (ClassListContains(cls)) s.Apply(rule);
  s.Apply(style);
  return s;
}

Vec2 VisualElement::Measure() const {
  Style s = ResolvedStyle();
  if (s.display && !*s.display) return {0, 0};
  // Content is measured only if a dimension is unset; a fixed width and height spare the walk
  // through the subtree.
  Vec2 c = (s.width && s.height) ? Vec2(0) : ContentSize(s);
  return {s.width.value_or(c.x), s.height.value_or(c.y)};
}

Vec2 VisualElement::ContentSize(const Style& s) const {
  bool row = s.flexDirection.value_or(FlexDirection::Column) == FlexDirection::Row;
  Vec2 out{0};
  for (auto& c : children_) {
    Style cs = c->ResolvedStyle();
    // Hidden and absolutely placed children take no room in their parent.
    if ((cs.display && !*cs.display) || cs.position.value_or(PositionMode::Relative) == PositionMode::Absolute)
      continue;
    // Sizes add up along the main axis and take the maximum across it. In a row with padding 10,
    // children of 40x20 and 60x30 with margin 5 count as 50x30 and 70x40, which gives 120x40 and,
    // with padding, 140x60.
    Vec2 m = c->Measure() + Vec2(2 * cs.margin.value_or(0));
    if (row) out.x += m.x, out.y = std::max(out.y, m.y);
    else out.y += m.y, out.x = std::max(out.x, m.x);
  }
  return out + Vec2(2 * s.padding.value_or(0));
}

void VisualElement::SetLayout(const UiRect& r) {
  // Without laidOut_, a first rectangle equal to the default layout_ would go unreported.
  if (laidOut_ && r == layout_) return;
  UiRect old = layout_;
  layout_ = r;
  laidOut_ = true;
  if (UIDocument* d = document()) d->QueueGeometryChanged(this, old, r);
}

void VisualElement::LayoutChildren(const Style& s) {
  float pad = s.padding.value_or(0);
  UiRect inner{layout_.x + pad, layout_.y + pad, std::max(0.0f, layout_.width - 2 * pad),
               std::max(0.0f, layout_.height - 2 * pad)};
  bool row = s.flexDirection.value_or(FlexDirection::Column) == FlexDirection::Row;
  struct Item {
    VisualElement* e;
    Style s;
    Vec2 size;
  };
  std::vector<Item> flow;
  float used = 0, grow = 0;
  for (auto& c : children_) {
    Style cs = c->ResolvedStyle();
    if (cs.display && !*cs.display) {
      // Only the hidden child itself collapses; its descendants are not visited and keep their
      // last rectangles.
      c->SetLayout({inner.x, inner.y, 0, 0});
      continue;
    }
    Vec2 m = c->Measure();
    if (cs.position.value_or(PositionMode::Relative) == PositionMode::Absolute) {
      // Absolute children are placed from the outer corner of this element, so its padding and
      // their own margin and flexGrow have no effect.
      c->SetLayout({layout_.x + cs.left.value_or(0), layout_.y + cs.top.value_or(0), m.x, m.y});
      c->LayoutChildren(cs);
      continue;
    }
    float margin = cs.margin.value_or(0);
    used += (row ? m.x : m.y) + 2 * margin;
    grow += cs.flexGrow.value_or(0);
    flow.push_back({c.get(), cs, m});
  }
  float free = (row ? inner.width : inner.height) - used;
  float pos = row ? inner.x : inner.y;
  for (Item& it : flow) {
    float margin = it.s.margin.value_or(0);
    float main = row ? it.size.x : it.size.y;
    // Spare room is shared by flexGrow. With 300 available and children of 50 and 100 growing by 1
    // and 3, the spare 150 splits into 37.5 and 112.5, giving 87.5 and 212.5. Nothing shrinks when
    // free is negative; the children then run past the inner edge.
    if (free > 0 && grow > 0) main += free * it.s.flexGrow.value_or(0) / grow;
    // The cross axis stretches unless the element sets its size there.
    float crossAvail = (row ? inner.height : inner.width) - 2 * margin;
    float cross = row ? it.s.height.value_or(crossAvail) : it.s.width.value_or(crossAvail);
    UiRect r = row ? UiRect{pos + margin, inner.y + margin, main, cross}
                   : UiRect{inner.x + margin, pos + margin, cross, main};
    it.e->SetLayout(r);
    it.e->LayoutChildren(it.s);
    pos += main + 2 * margin;
  }
}

Vec2 Label::ContentSize(const Style& s) const {
  Font& f = Runtime::Current().GetSystem<UiSystem>().DefaultFont();
  float size = s.fontSize.value_or(28);
  float w = 0;
  auto lines = TextLayout::Lines(f, text, size, 0, false);
  for (auto& l : lines) w = std::max(w, l.width);
  // The first line takes ascent minus descent and each further line adds one line height, so three
  // lines add two.
  float h = (f.Ascent(size) - f.Descent(size)) + (lines.size() - 1) * f.LineHeight(size);
  float pad = 2 * s.padding.value_or(0);
  return {w + pad, h + pad};
}

ScrollView::ScrollView(std::string n, bool horizontalMode) : VisualElement(std::move(n)), horizontal(horizontalMode) {
  auto content = std::make_unique<VisualElement>("content-container");
  content->parent_ = this;
  content_ = content.get();
  // Stored directly because AddChild would go through contentContainer(), which returns content_,
  // and so hand the container to itself.
  children_.push_back(std::move(content));
}

Vec2 ScrollView::ContentSize(const Style& s) const {
  Style cs = content_->ResolvedStyle();
  // The container runs along the scroll axis unless a style sets its direction. LayoutChildren
  // applies the same default, and the two must agree or the measured size would not fit the
  // placement.
  if (!cs.flexDirection) cs.flexDirection = horizontal ? FlexDirection::Row : FlexDirection::Column;
  return content_->ContentSize(cs) + Vec2(2 * s.padding.value_or(0));
}

void ScrollView::SetScrollOffset(Vec2 o) {
  // The high values stay zero until the first layout, so an offset set before then becomes zero.
  offset_ = {Math::Clamp(o.x, hScroller_.lowValue, hScroller_.highValue),
             Math::Clamp(o.y, vScroller_.lowValue, vScroller_.highValue)};
  hScroller_.value = offset_.x;
  vScroller_.value = offset_.y;
}

void ScrollView::LayoutChildren(const Style&) {
  Style cs = content_->ResolvedStyle();
  if (!cs.flexDirection) cs.flexDirection = horizontal ? FlexDirection::Row : FlexDirection::Column;
  Vec2 need = content_->ContentSize(cs);
  // The content fills at least the view along the scroll axis and matches it exactly across, which
  // leaves no range there. A view 200 wide with content needing 500 gets a horizontal highValue of
  // 300.
  Vec2 size = horizontal ? Vec2(std::max(need.x, layout_.width), layout_.height)
                         : Vec2(layout_.width, std::max(need.y, layout_.height));
  hScroller_.highValue = std::max(0.0f, size.x - layout_.width);
  vScroller_.highValue = std::max(0.0f, size.y - layout_.height);
  // Clamps the kept offset again, since the range may have shrunk: an offset of 300 drops to 100
  // when highValue falls to 100.
  SetScrollOffset(offset_);
  content_->SetLayout({layout_.x - offset_.x, layout_.y - offset_.y, size.x, size.y});
  content_->LayoutChildren(cs);
}

}  // namespace engine
