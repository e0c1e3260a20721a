#pragma once
// Pointer, touch and key state of the current frame, fed by SDL events or by an input script.
// Screen coordinates are pixels with the origin at the bottom left, y up.
//
// Feeding is queued and applied at the start of the next frame, one transition per button,
// finger or key a frame: a press and a release queued together show as "down" in one frame and
// "up" in the next, so a quick click is never lost. The first finger to touch drives the
// primary pointer (button 0), as phones do.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0};
  Vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

class Input : public System {
 public:
  static constexpr int kButtons = 3;  // left, right, middle

  int Order() const override { return -100; }
  void OnBeginFrame() override;

  // Read through the current runtime's input.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  // Fingers on the screen this frame, including those lifted this frame (phase Ended).
  static int touchCount();
  // A copy; an out-of-range index gives a default touch.
  static Touch GetTouch(int index);
  // Keys by SDL name in lower case ("space", "escape", "a").
  static bool GetKeyDown(std::string_view key);
  static bool GetKey(std::string_view key);
  static bool GetKeyUp(std::string_view key);

  // The same state on this instance (tests, the app).
  bool ButtonDown(int button) const;
  bool ButtonHeld(int button) const;
  bool ButtonUp(int button) const;
  Vec2 PointerPosition() const { return pointer_; }
  const std::vector<Touch>& Touches() const { return touches_; }
  bool KeyDown(std::string_view key) const;
  bool KeyHeld(std::string_view key) const;
  bool KeyUp(std::string_view key) const;

  // Feeding, from the app's event pump or an input script; takes effect at the next frame.
  void QueuePointerDown(Vec2 pos, int button = 0);
  void QueuePointerMove(Vec2 pos);
  void QueuePointerUp(Vec2 pos, int button = 0);
  // Finger ids are small integers chosen by the feeder (the app maps SDL's ids).
  void QueueFingerDown(int id, Vec2 pos);
  void QueueFingerMove(int id, Vec2 pos);
  void QueueFingerUp(int id, Vec2 pos);
  // Key names are lower-cased here.
  void QueueKeyDown(std::string key);
  void QueueKeyUp(std::string key);
  // Drops every held button, finger and key (focus lost: their releases will never come).
  void QueueReleaseAll();
  bool HasQueued() const { return !queue_.empty(); }
  // While set, the static pointer and touch accessors report no press and no finger (a
  // full-screen ad owns the touches); the instance accessors still see them.
  void SetPointerBlocked(bool blocked) { pointerBlocked_ = blocked; }
  bool pointerBlocked() const { return pointerBlocked_; }

 private:
  enum class Kind { PointerDown, PointerMove, PointerUp, FingerDown, FingerMove, FingerUp, KeyDown, KeyUp, ReleaseAll };
  struct Pending {
    Kind kind;
    int id = 0;  // button or finger
    Vec2 pos{0};
    std::string key;
  };
  struct Button {
    bool held = false, down = false, up = false;
  };
  struct Key {
    std::string name;
    bool held = false, down = false, up = false;
  };

  // False when the event would undo a transition made this frame; it then waits a frame.
  bool Apply(const Pending& e);
  Touch* FindTouch(int id);
  Key& KeyState(const std::string& name);
  const Key* FindKey(std::string_view name) const;

  std::deque<Pending> queue_;
  Button buttons_[kButtons];
  Vec2 pointer_{0};
  std::vector<Touch> touches_;
  int primaryFinger_ = -1;
  std::vector<Key> keys_;
  bool pointerBlocked_ = false;
};

}  // namespace engine
