#pragma once
// What the event system tells interface components about the primary pointer. A component
// receives an event when it implements the interface and sits on the element under the
// pointer or on one of its parents (the nearest one takes it).
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

struct PointerEventData {
  Vec2 position{0};       // screen pixels, bottom-left origin
  Vec2 delta{0};          // since the last event
  Vec2 pressPosition{0};
  Vec2 scrollDelta{0};
  SceneObject* pointerPress = nullptr;  // the element that took the press
  SceneObject* pointerDrag = nullptr;
  bool dragging = false;
  bool eligibleForClick = false;
  double clickTime = 0;
  bool used = false;
  void Use() { used = true; }
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };

}  // namespace engine
