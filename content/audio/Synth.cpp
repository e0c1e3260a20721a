/*
 * Generates and shapes mono sample buffers at kRate. Tone and NoiseBurst add into a buffer,
 * growing it when needed, so layers build up by repeated calls; the filters and finishing
 * functions then work over the whole buffer. Noise is the only thing that changes a Synth's state,
 * so reordering noise calls changes the sound.
 */
#include "content/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace content::audio {

namespace {
constexpr double kTau = 6.283185307179586;
}

float Synth::Noise() {
  // xorshift32: tiny, fast and the same everywhere.
  state_ ^= state_ << 13;
  // The state can't become zero from a nonzero seed, and the constructor replaces a zero seed; at
  // zero the generator would stick.
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float Synth::Osc(Wave w, double phase) {
  // Keeps only the fraction of a cycle, so the phase may grow without limit.
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return static_cast<float>(std::sin(kTau * p));
    case Wave::Square: return p < 0.5 ? 1.0f : -1.0f;
    case Wave::Saw: return static_cast<float>(2 * p - 1);
    case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::Noise: return Noise();
  }
  return 0;
}

float Envelope(int i, float attack, float decay) {
  float t = static_cast<float>(i) / kRate;
  if (attack > 0 && t < attack) return t / attack;
  // The decay is counted from the end of the attack: with 0.002 and 0.05 the level is about 0.37
  // at 0.052 s. A decay of 0 or less holds it at 1.
  return decay > 0 ? std::exp(-(t - attack) / decay) : 1.0f;
}

void Synth::Tone(std::vector<float>& out, int start, int length, Wave w, float f0, float f1, float gain,
                 float attack, float decay) {
  if (static_cast<int>(out.size()) < start + length) out.resize(static_cast<size_t>(start + length), 0);
  double phase = 0;
  for (int i = 0; i < length; ++i) {
    float k = length > 1 ? static_cast<float>(i) / (length - 1) : 0;
    // Equal steps in pitch, not in hertz: 1900 to 180 passes about 585 Hz halfway. Both
    // frequencies must be above zero.
    double f = f0 * std::pow(f1 / f0, k);
    out[static_cast<size_t>(start + i)] += gain * Envelope(i, attack, decay) * Osc(w, phase);
    // Adding up the phase keeps the wave continuous while the frequency moves.
    phase += f / kRate;
  }
}

void Synth::NoiseBurst(std::vector<float>& out, int start, int length, float gain, float attack, float decay) {
  if (static_cast<int>(out.size()) < start + length) out.resize(static_cast<size_t>(start + length), 0);
  for (int i = 0; i < length; ++i) out[static_cast<size_t>(start + i)] += gain * Envelope(i, attack, decay) * Noise();
}

void LowPass(std::vector<float>& x, float c0, float c1) {
  float y = 0;
  size_t n = x.size();
  for (size_t i = 0; i < n; ++i) {
    float k = n > 1 ? static_cast<float>(i) / (n - 1) : 0;
    float c = c0 * std::pow(c1 / c0, k);
    // The share of the gap to the input closed per sample; 500 Hz gives about 0.13.
    float a = 1 - std::exp(static_cast<float>(-kTau) * c / kRate);
    y += a * (x[i] - y);
    x[i] = y;
  }
}

void HighPass(std::vector<float>& x, float cutoff) {
  float a = std::exp(static_cast<float>(-kTau) * cutoff / kRate);
  float prevX = 0, prevY = 0;
  for (float& v : x) {
    float y = a * (prevY + v - prevX);
    // Passes on changes and lets a constant level die away.
    prevX = v;
    prevY = y;
    v = y;
  }
}

std::vector<float> BandPass(const std::vector<float>& x, float centre, float q) {
  // The constant-peak band-pass biquad.
  double w = kTau * centre / kRate, alpha = std::sin(w) / (2 * q);
  // The filter's b1 is zero, so it has no term below.
  double b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
  std::vector<float> y(x.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    double v = (b0 * x[i] + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    x2 = x1, x1 = x[i], y2 = y1, y1 = v;
    y[i] = static_cast<float>(v);
  }
  return y;
}

void Normalize(std::vector<float>& x, float peak) {
  float m = 0;
  for (float v : x) m = std::max(m, std::abs(v));
  // Leaves an empty or silent buffer alone instead of dividing by zero.
  if (m <= 0) return;
  float k = std::min(peak, 1.0f) / m;
  for (float& v : x) v *= k;
}

void MakeLoop(std::vector<float>& x, float seconds) {
  size_t f = static_cast<size_t>(seconds * kRate);
  // Too short to hold both fades, so the buffer stays as it was.
  if (f * 2 >= x.size()) return;
  size_t len = x.size() - f;
  // The tail (past the loop end) fades into the head with equal power.
  for (size_t i = 0; i < f; ++i) {
    float t = static_cast<float>(i) / f;
    float in = std::sin(t * 1.5707963f), out = std::cos(t * 1.5707963f);
    // At i = 0 this is exactly x[len], the sample that followed the new last one, so playback runs
    // on across the seam.
    x[i] = x[i] * in + x[len + i] * out;
  }
  x.resize(len);
}

void FadeOut(std::vector<float>& x, float seconds) {
  size_t f = std::min(x.size(), static_cast<size_t>(seconds * kRate));
  // Counts back from the end, so the very last sample becomes zero.
  for (size_t i = 0; i < f; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / f;
}

}  // namespace content::audio
