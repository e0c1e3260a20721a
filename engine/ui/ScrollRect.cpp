/*
 * Moves a content rectangle behind a view by drag, wheel, inertia and an edge spring. The handlers
 * and LateUpdate work out a new anchored position, ask CalculateOffset how far it would leave an
 * edge bare, and apply the result through MoveContent. During a drag LateUpdate turns
 * frame-to-frame movement into a velocity, which it uses to glide or spring once the drag has
 * ended. It also raises the change event, so several moves within a frame give at most one
 * notification.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// How far content goes past an edge for a pull of `overStretch`: less and less, never past
// the view size.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // With a view of 100, a pull of 100 gives about 35 and a pull of 1000 about 85; the sign of the
  // pull is kept.
  return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// One step of a damped spring. The caller keeps `velocity` between steps, and `dt` must be above
// zero because the overshoot branch divides by it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    // `out` already equals the target here, so this stores zero and the spring comes to rest.
    velocity = (out - target) / dt;
  }
  return out;
}
}  // namespace

RectTransform* ScrollRect::view() const { return viewport ? viewport.Get() : rectTransform(); }

Vec2 ScrollRect::ViewLocal(Vec2 screen) const {
  Vec2 local{0};
  if (RectTransform* v = view()) v->ScreenToLocal(screen, local);
  return local;
}

// Returns false, with both outputs untouched, when there is no view or no content.
bool ScrollRect::Bounds(UiRect& vb, UiRect& cb) const {
  RectTransform* v = view();
  RectTransform* c = content.Get();
  if (!v || !c) return false;
  vb = v->rect();
  // The content's pivot sits at its local position inside the viewport.
  Vec3 lp = c->transform().localPosition();
  Vec3 s = c->transform().localScale();
  const UiRect& r = c->rect();
  cb = {lp.x + r.x * s.x, lp.y + r.y * s.y, r.width * s.x, r.height * s.y};
  // A content smaller than the view counts as big as the view, placed by its pivot.
  for (int a = 0; a < 2; ++a) {
    float vs = a == 0 ? vb.width : vb.height, cs = a == 0 ? cb.width : cb.height;
    if (cs < vs) {
      float grow = vs - cs;
      float p = c->pivot()[a];
      // View 100 wide, content 60, pivot 0.5: the left edge moves out by 20 and the width becomes
      // 100, so this axis has nothing to scroll.
      if (a == 0) cb.x -= grow * p, cb.width = vs;
      else cb.y -= grow * p, cb.height = vs;
    }
  }
  return true;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  UiRect vb, cb;
  if (!Bounds(vb, cb) || movementType == MovementType::Unrestricted) return Vec2(0);
  Vec2 out{0};
  Vec2 mn = cb.min() + delta, mx = cb.max() + delta;
  for (int a = 0; a < 2; ++a) {
    if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
    // Bounds made the content at least as big as the view, so only one edge per axis can be bare.
    // Content starting at 30 in a view starting at 0 gives -30.
    if (mn[a] > vb.min()[a]) out[a] = vb.min()[a] - mn[a];
    else if (mx[a] < vb.max()[a]) out[a] = vb.max()[a] - mx[a];
  }
  return out;
}

void ScrollRect::MoveContent(Vec2 anchored) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 d = anchored - c->anchoredPosition();
  if (d == Vec2(0)) return;
  c->SetAnchoredPosition(anchored);
  // Keep the placed position in step so bounds read right before the next layout pass.
  Vec3 lp = c->transform().localPosition();
  c->transform().SetLocalPosition({lp.x + d.x, lp.y + d.y, lp.z});
}

Vec2 ScrollRect::normalizedPosition() const {
  UiRect vb, cb;
  if (!Bounds(vb, cb)) return Vec2(0);
  Vec2 out{0};
  for (int a = 0; a < 2; ++a) {
    float excess = cb.size()[a] - vb.size()[a];
    if (excess <= 1e-4f) continue;
    // View 0 to 100, content 300 wide starting at -50: 50 / 200 = 0.25. Content pulled past an
    // edge gives a value outside 0..1.
    out[a] = (vb.min()[a] - cb.min()[a]) / excess;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  UiRect vb, cb;
  RectTransform* c = content.Get();
  if (!Bounds(vb, cb) || !c) return;
  Vec2 pos = c->anchoredPosition();
  for (int a = 0; a < 2; ++a) {
    float excess = cb.size()[a] - vb.size()[a];
    if (excess <= 0) continue;
    // The inverse of normalizedPosition: 0.25 with an excess of 200 puts the content's minimum 50
    // before the view's. `p` is not clamped.
    float wantMin = vb.min()[a] - p[a] * excess;
    pos[a] += wantMin - cb.min()[a];
  }
  MoveContent(pos);
  velocity_ = Vec2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!content) return;
  dragging_ = true;
  velocity_ = Vec2(0);
  // Anchored at the press, so movement made before the drag was recognised is applied by the
  // OnDrag call below.
  pointerStart_ = ViewLocal(e.pressPosition);
  contentStart_ = content->anchoredPosition();
  OnDrag(e);
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* c = content.Get();
  if (!dragging_ || !c) return;
  // Measured from the start of the drag, not from the last event, so edge resistance does not
  // build up on itself.
  Vec2 d = ViewLocal(e.position) - pointerStart_;
  Vec2 pos = contentStart_ + d;
  if (!horizontal) pos.x = c->anchoredPosition().x;
  if (!vertical) pos.y = c->anchoredPosition().y;
  Vec2 offset = CalculateOffset(pos - c->anchoredPosition());
  pos += offset;
  if (movementType == MovementType::Elastic) {
    UiRect vb = view()->rect();
    // `pos` now sits flush with the edge, and this puts the damped part of the pull back. An
    // offset of -100 in a view of 100 leaves the content about 35 past the edge.
    if (offset.x != 0) pos.x -= RubberDelta(offset.x, vb.width);
    if (offset.y != 0) pos.y -= RubberDelta(offset.y, vb.height);
  }
  MoveContent(pos);
}

// The velocity stays, for LateUpdate to carry on with.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 d = e.scrollDelta * scrollSensitivity;
  if (!vertical) d = {d.x + d.y, 0};  // a wheel scrolls a horizontal-only view sideways
  if (!horizontal) d.x = 0;
  Vec2 pos = c->anchoredPosition() + Vec2(-d.x, -d.y);
  // The wheel stops hard at the edge, even in Elastic mode.
  if (movementType != MovementType::Unrestricted) pos += CalculateOffset(pos - c->anchoredPosition());
  MoveContent(pos);
}

void ScrollRect::OnUiDisable() {
  dragging_ = false;
  velocity_ = Vec2(0);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  // Interface motion runs on the unscaled clock: a paused game still scrolls.
  float dt = Time::unscaledDeltaTime();
  Vec2 pos = c->anchoredPosition();
  if (!dragging_ && dt > 0) {
    Vec2 offset = CalculateOffset(Vec2(0));
    if (velocity_ != Vec2(0) || offset != Vec2(0)) {
      for (int a = 0; a < 2; ++a) {
        if (movementType == MovementType::Elastic && offset[a] != 0) {
          float v = velocity_[a];
          // This branch comes before the inertia test, so the spring works with inertia off too.
          pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], v, elasticity, dt);
          velocity_[a] = std::abs(v) < 1 ? 0 : v;
        } else if (inertia) {
          // The rate is per second, so the glide does not depend on frame length: 1000 falls to
          // 135 after one second.
          velocity_[a] *= std::pow(decelerationRate, dt);
          // Decay alone would only creep towards zero, so less than one unit per second counts as
          // stopped.
          if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
          pos[a] += velocity_[a] * dt;
        } else {
          velocity_[a] = 0;
        }
      }
      if (movementType == MovementType::Clamped) {
        Vec2 clamp = CalculateOffset(pos - c->anchoredPosition());
        pos += clamp;
        // At the edge a clamped view stops dead.
        for (int a = 0; a < 2; ++a)
          if (clamp[a] != 0) velocity_[a] = 0;
      }
      MoveContent(pos);
    }
  }
  if (dragging_ && inertia && dt > 0) {
    // The drag handlers moved the content since the last LateUpdate. Blending, about 17% at 60
    // frames per second, smooths out a single uneven frame before release.
    Vec2 v = (pos - lastPosition_) / dt;
    velocity_ = glm::mix(velocity_, v, Math::Clamp01(dt * 10));
  }
  lastPosition_ = c->anchoredPosition();
  Vec2 n = normalizedPosition();
  if (n != lastNormalized_) {
    lastNormalized_ = n;
    onValueChanged.Invoke(n);
  }
}

}  // namespace engine
