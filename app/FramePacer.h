#pragma once
// Measures the real time between frames and, in a window, waits so frames come at the target
// frame rate instead of as fast as the machine allows.
#include <cstdint>

namespace app {

class FramePacer {
 public:
  // When the game sets no target (-1), frames are paced to this.
  static constexpr int kDefaultFrameRate = 60;

  FramePacer();
  // Seconds since the previous call (0 on the first).
  double Tick();
  // Sleeps until the next frame of `targetFrameRate` is due, counted from the last Tick.
  void WaitForNextFrame(int targetFrameRate) const;

 private:
  uint64_t frequency_;
  uint64_t last_ = 0;
  bool first_ = true;
};

}  // namespace app
