/*
 * Resolves anchors, pivot and size delta into a rectangle and a Transform position, and maps
 * points between that local space and the screen. The anchor, pivot, position and size setters
 * only store values and mark the layout dirty, so rect() and the hit tests show the previous
 * layout until ApplyLayout runs.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"

namespace engine {

void RectTransform::SetAnchorMin(Vec2 v) { anchorMin_ = v, dirty_ = true; }
void RectTransform::SetAnchorMax(Vec2 v) { anchorMax_ = v, dirty_ = true; }
void RectTransform::SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max, dirty_ = true; }
void RectTransform::SetPivot(Vec2 v) { pivot_ = v, dirty_ = true; }
void RectTransform::SetAnchoredPosition(Vec2 v) {
  // Setting an unchanged value again does not trigger a new layout.
  if (v == anchoredPosition_) return;
  anchoredPosition_ = v, dirty_ = true;
}
void RectTransform::SetSizeDelta(Vec2 v) {
  if (v == sizeDelta_) return;
  sizeDelta_ = v, dirty_ = true;
}

void RectTransform::DriveSizeAxis(int axis, float size) {
  float parentSize = axis == 0 ? parentCache_.width : parentCache_.height;
  // Inverts the size formula of ApplyLayout: anchors 0 to 1 in a parent 300 wide and a wanted size
  // of 200 store -100. The parent size is that of the last layout, zero before the first.
  sizeDelta_[axis] = size - (anchorMax_[axis] - anchorMin_[axis]) * parentSize;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  DriveSizeAxis(axis, size);
  dirty_ = true;
}

float RectTransform::rotation() const { return transform().localEulerAngles().z; }
void RectTransform::SetRotation(float degrees) { transform().SetLocalEulerAngles({0, 0, degrees}); }

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::ApplyLayout(const UiRect& parent) {
  parentCache_ = parent;
  Vec2 pmin = parent.min(), psize = parent.size();
  Vec2 aMin = pmin + anchorMin_ * psize;
  Vec2 aMax = pmin + anchorMax_ * psize;
  Vec2 size = (aMax - aMin) + sizeDelta_;
  // The pivot also picks the point between the anchors: a parent from -100 to 100, anchors 0 to 1,
  // pivot 0.25 and offset 10 give -40.
  Vec2 pivotPos = aMin + (aMax - aMin) * pivot_ + anchoredPosition_;
  // Relative to the pivot, so a width of 100 with pivot 0.25 runs from -25 to 75.
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  Vec3 lp = transform().localPosition();
  // Written only when x or y differs, and z is kept.
  if (lp.x != pivotPos.x || lp.y != pivotPos.y) transform().SetLocalPosition({pivotPos.x, pivotPos.y, lp.z});
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
  const Mat4& m = transform().localToWorldMatrix();
  Vec2 c[4] = {{rect_.x, rect_.y}, {rect_.x, rect_.y + rect_.height},
               {rect_.x + rect_.width, rect_.y + rect_.height}, {rect_.x + rect_.width, rect_.y}};
  for (int i = 0; i < 4; ++i) out[i] = Vec2(m * Vec4(c[i], 0, 1));
}

Vec2 RectTransform::ScreenCenter() const {
  const Mat4& m = transform().localToWorldMatrix();
  return Vec2(m * Vec4(rect_.center(), 0, 1));
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
  const Mat4& m = transform().localToWorldMatrix();
  // The 2D part of the affine map: columns 0, 1 and the translation.
  float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
  float det = a * d - b * c;
  // A zero scale flattens the element and leaves no inverse; local then stays unset.
  if (std::abs(det) < 1e-12f) return false;
  Vec2 p = screen - Vec2(m[3][0], m[3][1]);
  local = {(d * p.x - c * p.y) / det, (-b * p.x + a * p.y) / det};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 local;
  // The && keeps Contains from reading local after a failed conversion.
  return ScreenToLocal(screen, local) && rect_.Contains(local);
}

}  // namespace engine
