/*
 * Turns pointer frames into calls on interface components. Process() updates the shared data_,
 * raycasts only while the pointer is pressed, released or scrolling, then handles press or hold,
 * release and scroll in that order. A press looks up its press, click and drag receivers
 * separately and keeps them until the release, so a gesture stays with the objects it began on
 * even when the pointer moves elsewhere.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

EventSystem& EventSystem::current() { return Runtime::Current().GetSystem<UiSystem>().events(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 p) const {
  std::vector<RaycastResult> hits;
  auto& ui = Runtime::Current().GetSystem<UiSystem>();
  ui.EnsureLayout();
  const auto& canvases = ui.Canvases();
  // Both loops run backwards through draw order, so what is drawn last, and so lies on top, comes
  // first in the hits. Process() relies on this when it takes hits.front().
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const auto& nodes = (*c)->nodes();
    for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
      if (!n->graphic || !n->graphic->raycastTarget || !n->blocksRaycasts) continue;
      if (n->clipped && !(p.x >= n->clipRect.x && p.y >= n->clipRect.y && p.x <= n->clipRect.x + n->clipRect.z &&
                          p.y <= n->clipRect.y + n->clipRect.w))
        continue;
      if (!n->rect->ContainsScreenPoint(p)) continue;
      hits.push_back({n->graphic, n->graphic->gameObject()});
    }
  }
  return hits;
}

bool EventSystem::IsPointerOverUI(Vec2 p) const {
  if (!RaycastAll(p).empty()) return true;
  auto* ui = Runtime::Current().FindSystem<UiSystem>();
  return ui && ui->DocumentsHit(p);
}

void EventSystem::Process(const PointerFrame& f) {
  // Must come before the next line, while data_.position still holds the previous frame's point.
  data_.delta = f.position - data_.position;
  data_.position = f.position;
  data_.scrollDelta = f.scrollDelta;
  data_.used = false;
  // The capture outlives the release frame, so the world skips that release too.
  if (!f.down && !f.held && !f.up) captured_ = false;

  auto hits = (f.down || f.up || f.held || f.scrollDelta != Vec2(0)) ? RaycastAll(f.position)
                                                                     : std::vector<RaycastResult>{};
  SceneObject* top = hits.empty() ? nullptr : hits.front().object;

  if (f.down) {
    data_.pressPosition = f.position;
    data_.dragging = false;
    data_.eligibleForClick = true;
    data_.clickTime = Time::unscaledTime();
    // A raycast hit is enough to capture the pointer, even if no handler is found at or above it.
    captured_ = top != nullptr;
    SceneObject* at = nullptr;
    if (auto* h = FindHandler<IPointerDownHandler>(top, &at)) {
      data_.pointerPress = at;
      h->OnPointerDown(data_);
    }
    press_ = at;
    SceneObject* clickAt = nullptr;
    FindHandler<IPointerClickHandler>(top, &clickAt);
    click_ = clickAt;
    SceneObject* dragAt = nullptr;
    FindHandler<IDragHandler>(top, &dragAt);
    drag_ = dragAt;
    potentialDrag_ = dragAt != nullptr;
    enter_ = top;
  } else if (f.held) {
    // potentialDrag_ is false when nothing at or above the pressed element handles drags; moving
    // any distance then leaves the click eligible.
    if (potentialDrag_ && !data_.dragging && glm::length(f.position - data_.pressPosition) >= dragThreshold) {
      data_.dragging = true;
      data_.eligibleForClick = false;
      data_.pointerDrag = drag_.Get();
      // A drag starts from where the press was, so the content does not jump by the threshold.
      Vec2 now = data_.position;
      data_.delta = now - data_.pressPosition;
      if (auto* h = FindHandler<IBeginDragHandler>(drag_.Get())) h->OnBeginDrag(data_);
      // When the drag goes to another object, such as a parent of the pressed control, the control
      // is told the pointer left so that it drops its pressed look.
      if (press_ && press_ != drag_.Get())
        if (auto* h = FindHandler<IPointerExitHandler>(press_.Get())) h->OnPointerExit(data_);
    } else if (data_.dragging && data_.delta != Vec2(0)) {
      if (auto* h = FindHandler<IDragHandler>(drag_.Get())) h->OnDrag(data_);
    }
    // Sliding off a pressed control releases its look; sliding back restores it.
    if (press_ && !data_.dragging) {
      SceneObject* pressed = press_.Get();
      bool inside = top && (top == pressed || top->transform().IsChildOf(&pressed->transform()));
      // enter_ is the top object of the previous frame, so enter and exit fire only when the
      // pointer crosses the control's edge, not on each held frame.
      bool wasInside = enter_ == pressed || (enter_ && enter_->transform().IsChildOf(&pressed->transform()));
      if (inside != wasInside) {
        if (inside) {
          if (auto* h = FindHandler<IPointerEnterHandler>(pressed)) h->OnPointerEnter(data_);
        } else if (auto* h = FindHandler<IPointerExitHandler>(pressed)) {
          h->OnPointerExit(data_);
        }
      }
      enter_ = top;
    }
  }
  // Not an else branch: a frame with both down and up set runs the press above and then completes
  // its click here.
  if (f.up) {
    if (auto* p = press_.Get())
      if (auto* h = FindHandler<IPointerUpHandler>(p)) h->OnPointerUp(data_);
    SceneObject* clickAt = nullptr;
    FindHandler<IPointerClickHandler>(top, &clickAt);
    // The handler found under the release must be the one found at the press; a drag in between
    // has already cleared eligibleForClick.
    if (data_.eligibleForClick && click_ && clickAt == click_.Get())
      if (auto* h = FindHandler<IPointerClickHandler>(clickAt)) h->OnPointerClick(data_);
    if (data_.dragging)
      if (auto* h = FindHandler<IEndDragHandler>(drag_.Get())) h->OnEndDrag(data_);
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress = data_.pointerDrag = nullptr;
    press_ = click_ = drag_ = enter_ = nullptr;
    potentialDrag_ = false;
  }
  if (f.scrollDelta != Vec2(0))
    if (auto* h = FindHandler<IScrollHandler>(top)) h->OnScroll(data_);
}

}  // namespace engine
