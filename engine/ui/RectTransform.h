#pragma once
// The 2D layout of an interface element: where it sits in its parent's rectangle (anchors,
// pivot, anchored position, size delta) and the rectangle that results. The object's Transform
// still carries rotation (z) and scale; layout writes the pivot's position into it, so move
// elements through anchoredPosition, not the Transform.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

// x, y = bottom-left corner; width, height. In the element's own units.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
 public:
  const Vec2& anchorMin() const { return anchorMin_; }
  const Vec2& anchorMax() const { return anchorMax_; }
  const Vec2& pivot() const { return pivot_; }
  const Vec2& anchoredPosition() const { return anchoredPosition_; }
  const Vec2& sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  // Sets the size along one axis (0 = x, 1 = y) whatever the anchors are.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Rotation about the pivot in degrees (the Transform's z angle).
  float rotation() const;
  void SetRotation(float degrees);

  // The rectangle relative to the pivot, as of the last layout.
  const UiRect& rect() const { return rect_; }
  // Corners in screen pixels (bottom-left, top-left, top-right, bottom-right).
  void GetWorldCorners(Vec2 out[4]) const;
  // The screen-pixel centre of the rectangle (what a scripted tap aims at).
  Vec2 ScreenCenter() const;
  // Screen point into this element's local space (origin at the pivot); false if degenerate.
  bool ScreenToLocal(Vec2 screen, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screen) const;

  // The parent element, or null at a canvas root.
  RectTransform* parentRect() const;

  // Layout bookkeeping (UiSystem and layout groups).
  bool layoutDirty() const { return dirty_; }
  void MarkLayoutDirty() { dirty_ = true; }
  void ClearLayoutDirty() { dirty_ = false; }
  // Changes made by a layout group or fitter: no dirty mark, they are the layout's result.
  void DriveAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
  void DriveAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
  void DriveSizeDelta(Vec2 v) { sizeDelta_ = v; }
  void DriveSizeAxis(int axis, float size);
  // Places the rectangle inside a parent rectangle (parent-local units) and writes the pivot
  // into the Transform.
  void ApplyLayout(const UiRect& parentRect);
  // The last parent rectangle this was laid out in (relative to the parent's pivot).
  const UiRect& parentRectCache() const { return parentCache_; }

  // The interface parts on this object (bound by the components themselves).
  UiSlots slots;

  void OnEnable() override { dirty_ = true; }
  void OnDisable() override { dirty_ = true; }
  void OnTransformParentChanged() override { dirty_ = true; }

 private:
  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 anchoredPosition_{0};
  Vec2 sizeDelta_{100, 100};
  UiRect rect_{-50, -50, 100, 100};
  UiRect parentCache_{};
  bool dirty_ = true;
};

}  // namespace engine
