#pragma once
// Voices on the sound device through SDL2_mixer. The mixer runs in float and its post-mix hook
// mixes the voices itself (VoiceMixer: pitch, headroom, soft limiter), so the sum is never
// clamped before the limiter has seen it; SDL converts the float mix for the device.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceMixer.h"

namespace engine {

class SdlMixerBackend : public AudioBackend {
 public:
  // Opens the device; null with an error logged when there is no usable device.
  static std::unique_ptr<SdlMixerBackend> Open(int channels);
  ~SdlMixerBackend() override;

  const char* name() const override { return "sdl2-mixer"; }
  void Start(int voice, const AudioClip& clip, float volume, float pitch, bool loop, double offset) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVolume(int voice, float volume) override;

  int frequency() const { return frequency_; }
  int deviceChannels() const { return deviceChannels_; }
  // Whether the mixer still plays the voice (the device's own view).
  bool MixerPlaying(int voice) const;

  // Sees each finished mix buffer (interleaved floats, after the limiter) on the audio
  // thread; null to stop.
  using Tap = std::function<void(const float* samples, size_t count)>;
  void SetTap(Tap tap);
  // Holds the mix: voices started while it is held begin in the same buffer.
  std::unique_lock<std::recursive_mutex> HoldMix() { return std::unique_lock(mutex_); }

 private:
  SdlMixerBackend() = default;
  static void PostMix(void* self, unsigned char* stream, int len);

  mutable std::recursive_mutex mutex_;
  std::unique_ptr<VoiceMixer> mixer_;
  Tap tap_;
  int frequency_ = 0, deviceChannels_ = 0;
  bool ownsSubsystem_ = false;
};

}  // namespace engine
