/*
 * Opens the device in float and has the mixer's post-mix hook call VoiceMixer on the audio thread.
 * The game thread's voice calls go to that same VoiceMixer, which has no locking of its own, so
 * one mutex guards both sides. Open builds the mixer before it installs the hook, and the
 * destructor removes the hook before anything the hook uses goes away.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(int channels) {
  std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend());
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
      Log::Error("Audio: cannot start SDL audio: ", SDL_GetError());
      return nullptr;
    }
    b->ownsSubsystem_ = true;
  }
  // The mix stays in float whatever the device takes (SDL converts after the hook), so the
  // limiter sees the real sum.
  if (Mix_OpenAudioDevice(44100, AUDIO_F32SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) < 0) {
    Log::Error("Audio: cannot open the sound device: ", Mix_GetError());
    if (b->ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int freq = 0, ch = 0;
  Uint16 fmt = 0;
  Mix_QuerySpec(&freq, &fmt, &ch);
  // The hook reads the stream as floats and divides by the channel count, so any other format or a
  // zero count cannot be used.
  if (fmt != AUDIO_F32SYS || freq <= 0 || ch <= 0) {
    Log::Error("Audio: the mixer did not open in float (format ", fmt, ")");
    Mix_CloseAudio();
    if (b->ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  b->frequency_ = freq;
  b->deviceChannels_ = ch;
  b->mixer_ = std::make_unique<VoiceMixer>(channels, freq, ch);
  Mix_AllocateChannels(0);  // every voice is mixed by the hook
  // The hook can run as soon as it is set, so mixer_ and deviceChannels_ must be ready by now. The
  // raw pointer stays good when the unique_ptr is returned, since the object itself does not move.
  Mix_SetPostMix(&SdlMixerBackend::PostMix, b.get());
  Log::Info("Audio: ", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", " at ", freq, " Hz, ",
            ch, " channels, ", channels, " voices");
  return b;
}

SdlMixerBackend::~SdlMixerBackend() {
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::PostMix(void* self, unsigned char* stream, int len) {
  auto* b = static_cast<SdlMixerBackend*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  size_t count = static_cast<size_t>(len) / sizeof(float);
  std::lock_guard lock(b->mutex_);
  // Mix counts frames while the tap counts floats: 8192 bytes in stereo are 2048 floats, or 1024
  // frames.
  b->mixer_->Mix(out, count / static_cast<size_t>(b->deviceChannels_));
  if (b->tap_) b->tap_(out, count);
}

void SdlMixerBackend::Start(int voice, const AudioClip& clip, float volume, float pitch, bool loop, double offset) {
  // The mutex is recursive, so a thread that keeps the lock from HoldMix can still start several
  // voices here.
  std::lock_guard lock(mutex_);
  mixer_->Start(voice, clip, volume, pitch, loop, offset);
}

void SdlMixerBackend::Stop(int voice) {
  std::lock_guard lock(mutex_);
  mixer_->Stop(voice);
}

void SdlMixerBackend::Pause(int voice) {
  std::lock_guard lock(mutex_);
  mixer_->SetPaused(voice, true);
}

void SdlMixerBackend::Resume(int voice) {
  std::lock_guard lock(mutex_);
  mixer_->SetPaused(voice, false);
}

void SdlMixerBackend::SetVolume(int voice, float volume) {
  std::lock_guard lock(mutex_);
  mixer_->SetVolume(voice, volume);
}

bool SdlMixerBackend::MixerPlaying(int voice) const {
  std::lock_guard lock(mutex_);
  return mixer_->Playing(voice);
}

void SdlMixerBackend::SetTap(Tap tap) {
  std::lock_guard lock(mutex_);
  tap_ = std::move(tap);
}

}  // namespace engine
