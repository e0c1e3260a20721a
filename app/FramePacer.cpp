/*
 * Tick stamps the start of a frame and WaitForNextFrame sleeps off what remains since that stamp,
 * so Tick comes first in each frame.
 */
#include "app/FramePacer.h"

#include <chrono>
#include <thread>

namespace app {

namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

}  // namespace

FramePacer::FramePacer() : FramePacer(SteadySeconds, SleepSeconds) {}

FramePacer::FramePacer(Clock now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

void FramePacer::SetDisplay(int refreshRate, bool vsync) {
  // 0 % fps is 0, so WaitForNextFrame must test for an unknown rate separately.
  refreshRate_ = refreshRate > 0 ? refreshRate : 0;
  vsync_ = vsync;
}

int FramePacer::SwapInterval(int targetFrameRate) const {
  if (!vsync_) return 0;
  int fps = Effective(targetFrameRate);
  // At 144 Hz a target of 48 gives 3, but 60 leaves a remainder and gives 1.
  if (refreshRate_ > fps && refreshRate_ % fps == 0) return refreshRate_ / fps;
  return 1;
}

double FramePacer::Tick() {
  double now = now_();
  double dt = first_ ? 0.0 : now - last_;
  first_ = false;
  last_ = now;
  return dt;
}

void FramePacer::WaitForNextFrame(int targetFrameRate) const {
  int fps = Effective(targetFrameRate);
  // The swap waits for the refresh that starts the next frame.
  if (vsync_ && refreshRate_ > 0 && refreshRate_ % fps == 0) return;
  // A late frame makes this negative and skips the sleep.
  double left = 1.0 / fps - (now_() - last_);
  if (left > 0) sleep_(left);
}

}  // namespace app
