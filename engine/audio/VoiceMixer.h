#pragma once
// Mixes the voices into an interleaved float buffer at the device's rate. Each voice reads its
// clip at a fractional step, so pitch and rate conversion are one multiply and nothing is
// made or copied per play; each is mixed with headroom, and the sum goes through a soft
// limiter. Not thread-safe: its owner serialises the calls (the device mixes on its thread).
#include <cstddef>
#include <vector>

#include "engine/audio/SoftLimiter.h"

namespace engine {

class AudioClip;

class VoiceMixer {
 public:
  // Every voice plays at this share of its level (about -3 dB): a loud effect peaks near
  // -4 dBFS and two of them together only just reach the limiter.
  static constexpr float kVoiceHeadroom = 0.7f;

  VoiceMixer(int voices, int rate, int channels);

  // `clip` must stay alive until the voice is stopped or started again. A loop started
  // part-way plays its tail once (its owner restarts it from the top).
  void Start(int voice, const AudioClip& clip, float volume, float pitch, bool loop, double offset);
  void Stop(int voice);
  void SetPaused(int voice, bool paused);
  void SetVolume(int voice, float volume);
  // The voice still has samples to play (a paused one counts).
  bool Playing(int voice) const;

  // Adds every playing voice into `out` (`frames` x channels), then limits the whole buffer.
  void Mix(float* out, size_t frames);

  int rate() const { return rate_; }
  int channels() const { return channels_; }

 private:
  struct Voice {
    const float* samples = nullptr;
    size_t frames = 0;
    int channels = 1;
    double position = 0;  // in clip frames
    double step = 1;      // clip frames per output frame
    float gain = 0;
    bool loop = false, paused = false, active = false;
  };
  Voice* At(int voice);
  void MixVoice(Voice& v, float* out, size_t frames);

  std::vector<Voice> voices_;
  int rate_, channels_;
  SoftLimiter limiter_;
};

}  // namespace engine
