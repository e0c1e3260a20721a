#pragma once
// Places the children of an element (in sibling order) and reports the size they need.
// Switching the component off and on lays the children out again.
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public UiBehaviour {
 public:
  const RectOffset& padding() const { return padding_; }
  void SetPadding(RectOffset p) { padding_ = p, MarkLayoutDirty(); }
  TextAnchor childAlignment() const { return alignment_; }
  void SetChildAlignment(TextAnchor a) { alignment_ = a, MarkLayoutDirty(); }

  // Sets the children's anchors, positions and (where controlled) sizes inside `self`'s rect.
  virtual void Arrange(RectTransform& self) = 0;
  virtual Vec2 Preferred(RectTransform& self) = 0;

  // The children that take part in layout: active, with a rectangle, not ignoring layout.
  static std::vector<RectTransform*> LayoutChildren(const RectTransform& self);
  // The size an element asks for: its overrides, else its group's, else its graphic's;
  // negative on an axis where it has no preference.
  static Vec2 PreferredOf(RectTransform& rt);
  // Places `child` with its top-left corner at (x, y down) from the parent's inner top-left.
  static void Place(RectTransform& child, float x, float yDown, Vec2 size);

 protected:
  void Bind(UiSlots& s, bool attach) override { BindSlot(s.layout, this, attach); }
  // Offset of a block of `used` inside `avail` for the alignment column (0..2) or row.
  static float AlignOffset(int index, float avail, float used) {
    return index == 0 ? 0 : index == 1 ? (avail - used) * 0.5f : avail - used;
  }
  RectOffset padding_;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
};

// Children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s, MarkLayoutDirty(); }
  // Controlled: the child takes its preferred size on that axis; otherwise it keeps its own.
  void SetChildControlSize(bool width, bool height) { controlW_ = width, controlH_ = height, MarkLayoutDirty(); }
  // Forced: controlled children share the free space (main axis) or fill it (cross axis).
  void SetChildForceExpand(bool width, bool height) { expandW_ = width, expandH_ = height, MarkLayoutDirty(); }
  void Arrange(RectTransform& self) override;
  Vec2 Preferred(RectTransform& self) override;

 private:
  Vec2 ChildSize(RectTransform& child) const;
  bool vertical_;
  float spacing_ = 0;
  bool controlW_ = false, controlH_ = false, expandW_ = false, expandH_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
