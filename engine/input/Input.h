#pragma once
// Pointer and touch state of the current frame, fed by SDL events or by an input script.
// Screen coordinates are pixels with the origin at the bottom left, y up.
#include <memory>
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
  int Order() const override { return -100; }
  void OnBeginFrame() override;

  // The primary pointer (mouse button 0 or the first finger).
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  // Keys by SDL name in lower case ("space", "escape", "a").
  static bool GetKeyDown(std::string_view key);
  static bool GetKey(std::string_view key);

  // Feeding, from the app's event pump or an input script; takes effect at the next frame.
  void QueuePointerDown(Vec2 pos);
  void QueuePointerMove(Vec2 pos);
  void QueuePointerUp(Vec2 pos);
  void QueueFingerDown(int id, Vec2 pos);
  void QueueFingerMove(int id, Vec2 pos);
  void QueueFingerUp(int id, Vec2 pos);
  void QueueKeyDown(std::string key);
  void QueueKeyUp(std::string key);

  Input();
  ~Input() override;

 private:
  struct State;  // lives in Input.cpp
  std::unique_ptr<State> state_;
};

}  // namespace engine
