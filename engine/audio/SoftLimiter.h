#pragma once
// The last stage of the mix: below `threshold` the signal passes untouched; above it the peak
// bends smoothly towards `ceiling`, which it never reaches, so no pile of sounds clips at the
// device. The gain falls at once on a rising peak and recovers over `releaseSeconds`; all
// channels share one gain so the stereo image holds.
#include <cstddef>

namespace engine {

class SoftLimiter {
 public:
  SoftLimiter(int rate, int channels, float threshold = 0.7f, float ceiling = 0.97f, float releaseSeconds = 0.12f);
  // Limits `frames` interleaved frames in place.
  void Process(float* samples, size_t frames);
  // The output peak for an input peak: the identity up to the threshold, then a tanh knee.
  float Curve(float peak) const;
  float ceiling() const { return ceiling_; }

 private:
  int channels_;
  float threshold_, ceiling_;
  float release_;  // per-frame decay of the held peak
  float envelope_ = 0;
};

}  // namespace engine
