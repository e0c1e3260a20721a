#pragma once
// A draggable view onto a larger content rectangle: horizontal and/or vertical, with inertia
// after a flick and elastic (or clamped) edges. The content must be a child of the viewport.
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public UiBehaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // empty: this element
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;         // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 20;
  // Raised with the normalised position whenever the content moved.
  UiEvent<Vec2> onValueChanged;

  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  // 0..1 per axis: x from the left edge, y from the bottom edge; 0 when nothing to scroll.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, normalizedPosition().y}); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }
  void StopMovement() { velocity_ = Vec2(0); }
  bool isDragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;

 protected:
  void Bind(UiSlots&, bool) override {}
  void OnUiDisable() override;

 private:
  RectTransform* view() const;
  // Content and view bounds in the viewport's local space.
  bool Bounds(UiRect& viewB, UiRect& contentB) const;
  // What the content must move by to be back inside its bounds after moving by `delta`.
  Vec2 CalculateOffset(Vec2 delta) const;
  void MoveContent(Vec2 anchored);
  Vec2 ViewLocal(Vec2 screen) const;

  Vec2 velocity_{0};
  Vec2 pointerStart_{0};
  Vec2 contentStart_{0};
  Vec2 lastPosition_{0};
  Vec2 lastNormalized_{-1};
  bool dragging_ = false;
};

}  // namespace engine
