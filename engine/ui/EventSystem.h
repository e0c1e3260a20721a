#pragma once
// Routes the primary pointer to the interface: press, release, click, drag and scroll go to the
// topmost raycast-target element under the pointer (or the nearest parent that handles them).
// Fed once a frame from Input, or directly by tests through Process().
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;
class SceneObject;

// The primary pointer in one frame.
struct PointerFrame {
  bool down = false;  // pressed this frame
  bool held = false;  // pressed now
  bool up = false;    // released this frame
  Vec2 position{0};
  Vec2 scrollDelta{0};
};

struct RaycastResult {
  Graphic* graphic = nullptr;
  SceneObject* object = nullptr;
};

class EventSystem {
 public:
  // The event system of the current runtime.
  static EventSystem& current();

  // Movement beyond this many pixels turns a press into a drag (and cancels its click).
  float dragThreshold = 10;

  void Process(const PointerFrame& frame);
  // Where the pointer was last seen.
  Vec2 pointerPosition() const { return data_.position; }
  bool IsPointerOverUI() const { return IsPointerOverUI(data_.position); }
  bool IsPointerOverUI(Vec2 screen) const;
  // True from a press that landed on the interface through the frame of its release: that
  // touch belongs to the interface and the world ignores it.
  bool pointerCapturedByUI() const { return captured_; }
  // Every raycast target under the point, topmost first.
  std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
  // The nearest object at or above `o` carrying a component of interface T.
  template <class T> static T* FindHandler(SceneObject* o, SceneObject** where = nullptr);

  // Default source of pointer frames (Input, when the engine has it); null = fed by hand.
  std::function<PointerFrame()> source;

 private:
  PointerEventData data_;
  Ref<SceneObject> press_, click_, drag_, enter_;
  bool captured_ = false;
  bool potentialDrag_ = false;
};

}  // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {

template <class T> T* EventSystem::FindHandler(SceneObject* o, SceneObject** where) {
  for (; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr) {
    for (auto& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<T*>(c.get())) {
        if (where) *where = o;
        return h;
      }
    }
  }
  return nullptr;
}

}  // namespace engine
