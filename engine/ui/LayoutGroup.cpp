/*
 * Measures children and places them in rows or columns. PreferredOf may call a nested group's
 * Preferred, which measures its own children in turn, so wanted sizes travel up the tree. Arrange
 * then divides the actual rectangle and hands positions down through Place. Measuring and
 * arranging share LayoutChildren and ChildSize, so they agree on which children count and how
 * large they start.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::LayoutChildren(const RectTransform& self) {
  std::vector<RectTransform*> out;
  for (Transform* t : self.transform().children()) {
    SceneObject* o = t->gameObject();
    if (!o->activeInHierarchy() || o->IsDestroyPending()) continue;
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) continue;
    // A disabled LayoutElement has no say, so its child stays in the layout.
    if (LayoutElement* e = rt->slots.element; e && e->isActiveAndEnabled() && e->ignoreLayout()) continue;
    out.push_back(rt);
  }
  return out;
}

Vec2 LayoutGroup::PreferredOf(RectTransform& rt) {
  Vec2 pref{-1, -1};
  // An enabled group hides the graphic on both axes. The overrides below then replace single axes,
  // and zero counts as an override.
  if (LayoutGroup* g = rt.slots.layout; g && g->isActiveAndEnabled()) pref = g->Preferred(rt);
  else if (Graphic* gr = rt.slots.graphic; gr && gr->isActiveAndEnabled()) pref = gr->PreferredSize();
  if (LayoutElement* e = rt.slots.element; e && e->isActiveAndEnabled()) {
    if (e->preferredWidth() >= 0) pref.x = e->preferredWidth();
    if (e->preferredHeight() >= 0) pref.y = e->preferredHeight();
  }
  return pref;
}

void LayoutGroup::Place(RectTransform& child, float x, float yDown, Vec2 size) {
  // With both anchors on the parent's top-left corner the anchor span is zero, so the size delta
  // is the size itself.
  child.DriveAnchors({0, 1}, {0, 1});
  child.DriveSizeDelta(size);
  Vec2 p = child.pivot();
  // The anchored position locates the pivot with y up: x 10, yDown 20, size 100 x 40 and a centred
  // pivot give (60, -40).
  child.DriveAnchoredPosition({x + p.x * size.x, -yDown - (1 - p.y) * size.y});
}

// --- Rows and columns ---------------------------------------------------------------------

Vec2 HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform& child) const {
  // A size delta equals the size only when the anchors coincide; a stretched child is read from
  // its last laid-out rectangle.
  Vec2 own = child.anchorMin() == child.anchorMax() ? child.sizeDelta() : child.rect().size();
  // A controlled child without a preference of its own is as small as can be (it may grow).
  Vec2 pref = (controlW_ || controlH_) ? glm::max(PreferredOf(child), Vec2(0)) : own;
  return {controlW_ ? pref.x : own.x, controlH_ ? pref.y : own.y};
}

Vec2 HorizontalOrVerticalLayoutGroup::Preferred(RectTransform& self) {
  auto kids = LayoutChildren(self);
  // Vec2 is indexed by axis, m along the line and c across it, so one body serves rows and
  // columns.
  int m = vertical_ ? 1 : 0, c = 1 - m;
  Vec2 out{0};
  for (RectTransform* k : kids) {
    Vec2 s = ChildSize(*k);
    out[m] += s[m];
    out[c] = std::max(out[c], s[c]);
  }
  // The guard matters because size() - 1 is unsigned and would wrap for an empty group.
  if (!kids.empty()) out[m] += spacing_ * static_cast<float>(kids.size() - 1);
  out.x += padding_.left + padding_.right;
  out.y += padding_.top + padding_.bottom;
  return out;
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self) {
  auto kids = LayoutChildren(self);
  if (kids.empty()) return;
  const UiRect& r = self.rect();
  Vec2 inner{r.width - padding_.left - padding_.right, r.height - padding_.top - padding_.bottom};
  int m = vertical_ ? 1 : 0, c = 1 - m;
  bool controlMain = vertical_ ? controlH_ : controlW_, controlCross = vertical_ ? controlW_ : controlH_;
  bool expandMain = vertical_ ? expandH_ : expandW_, expandCross = vertical_ ? expandW_ : expandH_;

  std::vector<Vec2> sizes;
  float used = spacing_ * static_cast<float>(kids.size() - 1);
  for (RectTransform* k : kids) {
    Vec2 s = ChildSize(*k);
    if (controlCross && expandCross) s[c] = inner[c];
    sizes.push_back(s);
    used += s[m];
  }
  // Only spare room is shared, and equally: children of 50 and 100 in 200 without spacing become
  // 75 and 125. When they overflow, sizes stay as they are.
  if (controlMain && expandMain && used < inner[m]) {
    float extra = (inner[m] - used) / static_cast<float>(kids.size());
    for (Vec2& s : sizes) s[m] += extra;
    used = inner[m];
  }
  int a = static_cast<int>(alignment_);
  int mainIndex = vertical_ ? a / 3 : a % 3, crossIndex = vertical_ ? a % 3 : a / 3;
  // An overflowing block gets a negative offset unless aligned to the start: 140 centred in 100
  // begins at -20.
  float pos = AlignOffset(mainIndex, inner[m], used);
  for (size_t i = 0; i < kids.size(); ++i) {
    float cross = AlignOffset(crossIndex, inner[c], sizes[i][c]);
    Vec2 at = vertical_ ? Vec2(cross, pos) : Vec2(pos, cross);
    Place(*kids[i], padding_.left + at.x, padding_.top + at.y, sizes[i]);
    pos += sizes[i][m] + spacing_;
  }
}

}  // namespace engine
