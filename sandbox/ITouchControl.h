#pragma once
// A touch control of the play scene: the touch dispatcher sends the primary pointer's press,
// hold and release to exactly one of them. Each control reads the pointer itself.
class ITouchControl {
 public:
  virtual ~ITouchControl() = default;
  // The pointer went down this frame.
  virtual void OnTouch() = 0;
  // The pointer is down this frame (also the frame it went down).
  virtual void OnDrag() = 0;
  // The pointer went up this frame.
  virtual void OnRelease() = 0;
};
