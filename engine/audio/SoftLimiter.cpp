#include "engine/audio/SoftLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

SoftLimiter::SoftLimiter(int rate, int channels, float threshold, float ceiling, float releaseSeconds)
    : channels_(std::max(1, channels)),
      threshold_(std::clamp(threshold, 0.01f, ceiling)),
      ceiling_(ceiling),
      release_(std::exp(-1.0f / (std::max(1e-3f, releaseSeconds) * static_cast<float>(std::max(1, rate))))) {}

float SoftLimiter::Curve(float peak) const {
  if (peak <= threshold_) return peak;
  float room = ceiling_ - threshold_;
  return threshold_ + room * std::tanh((peak - threshold_) / room);
}

void SoftLimiter::Process(float* samples, size_t frames) {
  for (size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * static_cast<size_t>(channels_);
    float peak = 0;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(frame[c]));
    // The held peak is never below this frame's, so the output stays under Curve(), hence
    // under the ceiling, without looking ahead.
    envelope_ = std::max(peak, envelope_ * release_);
    if (envelope_ <= threshold_) continue;
    float gain = Curve(envelope_) / envelope_;
    for (int c = 0; c < channels_; ++c) frame[c] *= gain;
  }
}

}  // namespace engine
