#pragma once
// Measures the real time between frames and, in a window, makes frames come at the target
// frame rate instead of as fast as the machine allows. With vsync on a display whose refresh
// rate is a whole multiple of the target, the swap interval does it (a 60 fps target on 120 Hz
// swaps every second refresh) and the pacer only measures; otherwise it sleeps until the frame
// is due. It never spins: a busy wait on top of vsync makes frame lengths alternate.
#include <functional>

namespace app {

class FramePacer {
 public:
  // When the game sets no target (-1), frames are paced to this.
  static constexpr int kDefaultFrameRate = 60;

  // Seconds on a monotonic clock, and a sleep of so many seconds.
  using Clock = std::function<double()>;
  using Sleep = std::function<void(double seconds)>;

  // The system's clock and sleep.
  FramePacer();
  // Another clock and sleep (tests).
  FramePacer(Clock now, Sleep sleep);

  // The display's refresh rate (0: unknown) and whether presenting waits for vsync.
  void SetDisplay(int refreshRate, bool vsync);
  // Refreshes per presented frame for `targetFrameRate`: refresh / target where that is whole,
  // else 1; 0 without vsync.
  int SwapInterval(int targetFrameRate) const;

  // Seconds since the previous call (0 on the first).
  double Tick();
  // Sleeps until the next frame of `targetFrameRate` is due, counted from the last Tick,
  // unless the swap interval already holds frames to the target.
  void WaitForNextFrame(int targetFrameRate) const;

 private:
  static int Effective(int targetFrameRate) { return targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate; }
  Clock now_;
  Sleep sleep_;
  int refreshRate_ = 0;
  bool vsync_ = false;
  double last_ = 0;
  bool first_ = true;
};

}  // namespace app
