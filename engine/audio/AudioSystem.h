#pragma once
// Audio playback of the running game: 64 voices shared by every source, a master volume, a
// pause of everything (PauseAll; the runtime's application pause and a lost window focus do
// it too). Clips are assets: the asset registry holds them by key.
// Positions follow the unscaled game clock, so what tests see does not depend on the device.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {

class AudioClip;
class AudioSource;
class Runtime;

class AudioSystem : public System {
 public:
  static constexpr int kChannels = 64;

  AudioSystem();
  ~AudioSystem() override;

  // Opens the sound device through SDL2_mixer; on failure keeps the null backend and says so.
  bool OpenDevice();
  void UseBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  // The null backend's record, or null while another backend plays.
  NullAudioBackend* nullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

  float masterVolume() const { return master_; }
  void SetMasterVolume(float v);
  // Pauses (or resumes) every voice; positions stand still meanwhile.
  void PauseAll(bool paused);
  bool paused() const { return userPaused_ || appPaused_ || unfocused_; }

  // A one-shot that belongs to no source (interface clicks).
  int PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume = 1);

  // --- Voices (AudioSource uses these) -----------------------------------------------------
  // The voice, or -1 when the clip is empty or every voice holds a main clip.
  int Play(AudioSource* owner, const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop,
           bool oneShot, double offset = 0);
  void Stop(int voice);
  void Pause(int voice, bool paused);
  void SetVolume(int voice, float volume);
  bool IsPlaying(int voice) const;  // sounding now (not paused, not finished)
  bool IsActive(int voice) const;   // holds a clip (maybe paused)
  double Position(int voice) const; // seconds into the clip
  // Serial of what the voice plays, so a holder can tell its sound from a later one.
  uint64_t Serial(int voice) const;
  int activeVoices() const;
  // Every voice of `owner` (main and one-shots): stop, pause, or is any sounding.
  void StopAll(const AudioSource* owner);
  void PauseAll(const AudioSource* owner, bool paused);
  bool AnyPlaying(const AudioSource* owner) const;

  void OnAfterLateUpdate() override;
  void OnApplicationPause(bool paused) override;

 private:
  struct Voice {
    bool used = false;
    Ref<AudioSource> owner;
    bool owned = false;
    std::shared_ptr<AudioClip> clip;
    bool oneShot = false, loop = false, paused = false;
    bool tailPending = false;  // a loop started part-way, not yet back at the top
    float volume = 1, pitch = 1;
    double played = 0;     // clip seconds before resumedAt
    double resumedAt = 0;  // clock when it last started sounding
    uint64_t serial = 0;
  };
  double Now() const;
  bool Running(const Voice& v) const { return v.used && !v.paused && !paused(); }
  void Freeze(Voice& v);
  void Thaw(Voice& v);
  int FreeVoice(const std::shared_ptr<AudioClip>& clip);
  void Release(int voice);
  void ApplyPause(bool before);

  std::unique_ptr<AudioBackend> backend_;
  Voice voices_[kChannels];
  float master_ = 1;
  bool userPaused_ = false, appPaused_ = false, unfocused_ = false;
  Runtime* runtime_ = nullptr;
  unsigned long long focusSubscription_ = 0;
  uint64_t nextSerial_ = 1;
};

}  // namespace engine
