#pragma once
// A small synthesiser for the game's sounds: oscillators, seeded noise, envelopes and filters
// over a mono float buffer. Everything is deterministic for a given seed.
#include <cstdint>
#include <vector>

namespace content::audio {

constexpr int kRate = 22050;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

class Synth {
 public:
  explicit Synth(uint32_t seed = 1) : state_(seed ? seed : 1) {}

  static int Samples(float seconds) { return static_cast<int>(seconds * kRate); }
  // White noise in -1..1.
  float Noise();
  // One sample of a wave at phase (cycles); noise ignores the phase.
  float Osc(Wave w, double phase);

  // Adds a tone sweeping from f0 to f1 Hz (exponentially) over the buffer from `start`.
  void Tone(std::vector<float>& out, int start, int length, Wave w, float f0, float f1, float gain,
            float attack, float decay);
  // Adds noise shaped by an attack/decay envelope.
  void NoiseBurst(std::vector<float>& out, int start, int length, float gain, float attack, float decay);

 private:
  uint32_t state_;
};

// Exponential-free attack then exponential decay (seconds); 1 at the peak.
float Envelope(int i, float attack, float decay);
// One-pole filters in place; cutoff in Hz (may sweep from c0 to c1).
void LowPass(std::vector<float>& x, float c0, float c1);
void HighPass(std::vector<float>& x, float cutoff);
// Two-pole resonant band-pass (a vowel formant).
std::vector<float> BandPass(const std::vector<float>& x, float centre, float q);
// Scales so the loudest sample is `peak` (never above 0 dBFS).
void Normalize(std::vector<float>& x, float peak);
// Makes the end flow into the start over `seconds` so the buffer loops without a click.
void MakeLoop(std::vector<float>& x, float seconds);
void FadeOut(std::vector<float>& x, float seconds);

}  // namespace content::audio
