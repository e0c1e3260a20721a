#include "app/FramePacer.h"

#include <SDL.h>

namespace app {

FramePacer::FramePacer() : frequency_(SDL_GetPerformanceFrequency()) {}

double FramePacer::Tick() {
  uint64_t now = SDL_GetPerformanceCounter();
  double dt = first_ ? 0.0 : static_cast<double>(now - last_) / static_cast<double>(frequency_);
  first_ = false;
  last_ = now;
  return dt;
}

void FramePacer::WaitForNextFrame(int targetFrameRate) const {
  int fps = targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
  double period = 1.0 / fps;
  for (;;) {
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last_) / static_cast<double>(frequency_);
    double left = period - elapsed;
    if (left <= 0) return;
    // Sleep most of it; the last millisecond is spun off, as sleeps overshoot.
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
  }
}

}  // namespace app
