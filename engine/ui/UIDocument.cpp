/*
 * Lays out a tree of visual elements, draws it and routes the pointer to it. Refresh sets the
 * scale and screen height that drawing and picking use, so it has to run first. Layout is in panel
 * units with y down while the screen has y up; ToScreen and Pick convert between them. Raw element
 * pointers kept for later are looked up in the tree before use, since elements can be removed in
 * between.
 */
#include "engine/ui/UIDocument.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"

namespace engine {

UIDocument::UIDocument() : root_(std::make_unique<VisualElement>("root")) { root_->document_ = this; }
UIDocument::~UIDocument() = default;

void UIDocument::OnEnable() { Runtime::Current().GetSystem<UiSystem>().Register(this); }
void UIDocument::OnDisable() {
  if (auto* ui = Runtime::Current().FindSystem<UiSystem>()) ui->Unregister(this);
  // A press begun before disabling must not turn into a click after enabling again.
  pressed_ = nullptr;
  dragging_ = nullptr;
}

namespace {
// Compares addresses and never dereferences `e`, so it can be asked about an element that has
// already been destroyed.
bool InTree(VisualElement* root, VisualElement* e) {
  if (root == e) return true;
  for (int i = 0; i < root->childCount(); ++i)
    if (InTree(root->ElementAt(i), e)) return true;
  return false;
}
}  // namespace

void UIDocument::QueueGeometryChanged(VisualElement* e, UiRect from, UiRect to) { changes_.push_back({e, from, to}); }

void UIDocument::Refresh(int w, int h) {
  float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
  // Blends the ratios as logarithms, so doubling and halving cancel out. A 2160x1920 screen
  // against 1080x1920 gives 2 at match 0 and about 1.41 at 0.5. A zero size falls back to 1.
  scale_ = (w > 0 && h > 0 && referenceResolution.x > 0 && referenceResolution.y > 0)
               ? std::exp2(lw + (lh - lw) * Math::Clamp01(matchWidthOrHeight))
               : 1.0f;
  screenH_ = h;
  root_->SetLayout({0, 0, w / scale_, h / scale_});
  root_->LayoutChildren(root_->ResolvedStyle());
  // Raised after the whole pass, so handlers see a consistent layout and may change the tree.
  auto changes = std::move(changes_);
  // Changes queued by the handlers below land in this emptied list and wait for the next Refresh.
  changes_.clear();
  for (auto& c : changes)
    if (InTree(root_.get(), c.e)) c.e->geometryChanged.Raise(c.from, c.to);  // a handler may remove others
}

UiRect UIDocument::ToScreen(const UiRect& r) const {
  // With a screen height of 1000 and scale 2, a rectangle at y 10 and 50 high has its bottom at
  // 1000 - 120 = 880.
  return {r.x * scale_, screenH_ - (r.y + r.height) * scale_, r.width * scale_, r.height * scale_};
}

// Paints the background, then text, then children, so later siblings cover earlier ones. `clip` is
// passed by value, so narrowing it affects only this subtree.
void UIDocument::DrawElement(UiDrawList& list, VisualElement* e, bool clipped, Vec4 clip) {
  Style s = e->ResolvedStyle();
  if (s.display && !*s.display) return;
  UiRect r = ToScreen(e->layout());
  if (s.backgroundColor && s.backgroundColor->a > 0)
    list.AddQuad(UiLayer::Interface, nullptr, {r.x, r.y, r.width, r.height}, {0, 0, 1, 1}, *s.backgroundColor,
                 clipped ? &clip : nullptr);
  if (auto* label = dynamic_cast<Label*>(e); label && !label->text.empty()) {
    Font& f = Runtime::Current().GetSystem<UiSystem>().DefaultFont();
    float pad = s.padding.value_or(0) * scale_;
    UiRect inner{r.x + pad, r.y + pad, r.width - 2 * pad, r.height - 2 * pad};
    scratch_.clear();
    // The rectangle is already in screen pixels, so the font size is scaled here and the pixel
    // scale is 1.
    TextLayout::AppendQuads(scratch_, f, label->text, s.fontSize.value_or(28) * scale_, inner,
                            s.textAlign.value_or(TextAnchor::UpperLeft), true, 1, s.color.value_or(Color(1)), 1);
    if (!scratch_.empty())
      list.AddTriangles(UiLayer::Interface, f.atlas(), scratch_.data(), scratch_.size(), clipped ? &clip : nullptr);
  }
  if (dynamic_cast<ScrollView*>(e)) {
    Vec4 mine{r.x, r.y, r.width, r.height};
    if (clipped) {
      float x0 = std::max(mine.x, clip.x), y0 = std::max(mine.y, clip.y);
      float x1 = std::min(mine.x + mine.z, clip.x + clip.z), y1 = std::min(mine.y + mine.w, clip.y + clip.w);
      // Nested scroll views clip to their overlap: 0 to 100 against 60 to 160 leaves 60 to 100.
      // Without overlap the size becomes zero, not negative.
      mine = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clip = mine;
    clipped = true;
  }
  for (int i = 0; i < e->childCount(); ++i) DrawElement(list, e->ElementAt(i), clipped, clip);
}

void UIDocument::Draw(UiDrawList& list) { DrawElement(list, root_.get(), false, Vec4(0)); }

VisualElement* UIDocument::PickIn(VisualElement* e, Vec2 p) {
  Style s = e->ResolvedStyle();
  if (s.display && !*s.display) return nullptr;
  bool inside = e->layout().Contains(p);
  if (dynamic_cast<ScrollView*>(e) && !inside) return nullptr;  // its content is clipped
  // Children go first and in reverse drawing order, so the topmost wins. They are tested even when
  // the point lies outside this element, because only scroll views clip.
  for (int i = e->childCount(); i-- > 0;)
    if (VisualElement* hit = PickIn(e->ElementAt(i), p)) return hit;
  // An unpickable element rules out only itself; its children were already tried.
  if (!inside || !e->pickable) return nullptr;
  bool solid = (s.backgroundColor && s.backgroundColor->a > 0) || e->clicked.Count() > 0 ||
               dynamic_cast<ScrollView*>(e);
  return solid ? e : nullptr;
}

VisualElement* UIDocument::Pick(Vec2 screen) {
  if (scale_ <= 0) return nullptr;
  Vec2 panel{screen.x / scale_, (screenH_ - screen.y) / scale_};
  return PickIn(root_.get(), panel);
}

void UIDocument::HandlePointer(const PointerFrame& f) {
  // Elements may have been removed since the press.
  if (pressed_ && !InTree(root_.get(), pressed_)) pressed_ = nullptr;
  if (dragging_ && !InTree(root_.get(), dragging_)) dragging_ = nullptr;
  if (f.down) {
    pressed_ = Pick(f.position);
    dragging_ = nullptr;
    // The nearest scroll view at or above the pressed element takes the drag.
    for (VisualElement* e = pressed_; e; e = e->parent())
      if (auto* sv = dynamic_cast<ScrollView*>(e)) {
        dragging_ = sv;
        break;
      }
    last_ = f.position;
  } else if (f.held && dragging_) {
    Vec2 d = (f.position - last_) / scale_;
    // Only a drag inside a scroll view cancels the click; elsewhere the pointer may move and still
    // click.
    if (glm::length(f.position - last_) > 0) {
      // Content follows the finger: dragging left shows what lies to the right.
      dragging_->SetScrollOffset(dragging_->scrollOffset() + Vec2(-d.x, d.y));
      pressed_ = nullptr;  // a drag is not a click
    }
    last_ = f.position;
  }
  // Not an `else`, so a press and release in the same frame still clicks.
  if (f.up) {
    VisualElement* over = Pick(f.position);
    if (pressed_ && over)
      for (VisualElement* e = over; e; e = e->parent())
        if (e->clicked.Count() > 0) {
          bool same = false;
          // The nearest element with a listener under the release is clicked only if the press was
          // on it or inside it. Pressing a button's label and releasing on its edge therefore
          // counts.
          for (VisualElement* p = pressed_; p; p = p->parent()) same |= p == e;
          if (same) e->clicked.Raise();
          // Stops at the first listener, matched or not, so outer elements get no click. It also
          // avoids touching `e` after a handler that may have removed it.
          break;
        }
    pressed_ = nullptr;
    dragging_ = nullptr;
  }
}

}  // namespace engine
