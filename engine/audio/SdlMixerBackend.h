#pragma once
// Voices on the sound device through SDL2_mixer (one mixer channel per voice).
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

struct Mix_Chunk;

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

 private:
  SdlMixerBackend() = default;
  std::shared_ptr<AudioClip::DeviceData> Convert(const AudioClip& clip, float pitch);
  struct Voice {
    Mix_Chunk* chunk = nullptr;
    std::shared_ptr<AudioClip::DeviceData> data;  // kept alive while the mixer reads it
  };
  std::vector<Voice> voices_;
  int frequency_ = 0, deviceChannels_ = 0;
  unsigned short format_ = 0;
  bool ownsSubsystem_ = false;
};

}  // namespace engine
