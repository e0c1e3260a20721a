#pragma once
// The sound device on SDL's "disk" driver, which mixes as fast as it can into a file, and what
// the mixer hands the device (after its limiter) read back through the backend's tap.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerBackend.h"
#include "support/TestRuntime.h"

class MixCapture {
 public:
  explicit MixCapture(engine::AudioSystem& audio) {
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", (dir_.path() / "mix.raw").string().c_str(), 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
    if (audio.OpenDevice()) mixer = dynamic_cast<engine::SdlMixerBackend*>(&audio.backend());
  }

  // Runs `start` with the mix held (so what it starts begins in one buffer), then returns
  // `seconds` of the device's input from that buffer on, interleaved.
  std::vector<float> Record(const std::function<void()>& start, double seconds) {
    const size_t want = static_cast<size_t>(seconds * mixer->frequency()) * static_cast<size_t>(channels());
    std::vector<float> got;
    got.reserve(want);
    std::mutex m;
    {
      auto hold = mixer->HoldMix();
      mixer->SetTap([&](const float* s, size_t n) {
        std::lock_guard lock(m);
        got.insert(got.end(), s, s + std::min(n, want - got.size()));
      });
      start();
    }
    // The audio thread runs free; wait on what it has handed over, not on a clock.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      {
        std::lock_guard lock(m);
        if (got.size() >= want) break;
      }
      if (std::chrono::steady_clock::now() > giveUp) {
        ADD_FAILURE() << "the device stopped mixing";
        break;
      }
      std::this_thread::yield();
    }
    mixer->SetTap(nullptr);
    return got;
  }

  int channels() const { return mixer->deviceChannels(); }
  static float Peak(const std::vector<float>& s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    return m;
  }
  static float Dbfs(float peak) { return 20 * std::log10(std::max(peak, 1e-9f)); }
  // Samples at or past full scale: what the device's integer conversion clips.
  static int Clipped(const std::vector<float>& s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](float v) { return std::abs(v) >= 1.0f; }));
  }

  engine::SdlMixerBackend* mixer = nullptr;

 private:
  testing_support::TempDir dir_;
};
