#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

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
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
    Log::Error("Audio: cannot open the sound device: ", Mix_GetError());
    if (b->ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int freq = 0, ch = 0;
  Uint16 fmt = 0;
  Mix_QuerySpec(&freq, &fmt, &ch);
  b->frequency_ = freq;
  b->format_ = fmt;
  b->deviceChannels_ = ch;
  Mix_AllocateChannels(channels);
  b->voices_.resize(static_cast<size_t>(channels));
  Log::Info("Audio: ", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", " at ", freq, " Hz, ",
            ch, " channels, ", channels, " voices");
  return b;
}

SdlMixerBackend::~SdlMixerBackend() {
  Mix_HaltChannel(-1);
  for (auto& v : voices_)
    if (v.chunk) Mix_FreeChunk(v.chunk);
  Mix_CloseAudio();
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip::DeviceData> SdlMixerBackend::Convert(const AudioClip& clip, float pitch) {
  int key = frequency_ * 64 + deviceChannels_ * 4 + (format_ & 0xff);
  bool plain = std::abs(pitch - 1.0f) < 1e-3f;
  if (plain && clip.deviceData && clip.deviceData->formatKey == key) return clip.deviceData;
  // A pitched voice plays the clip resampled: faster and higher, like a turntable.
  std::vector<float> src;
  const std::vector<float>* in = &clip.samples();
  if (!plain) {
    size_t frames = clip.frames(), ch = static_cast<size_t>(clip.channels());
    size_t outFrames = static_cast<size_t>(std::max(1.0, std::floor(frames / std::max(0.01, static_cast<double>(pitch)))));
    src.resize(outFrames * ch);
    for (size_t i = 0; i < outFrames; ++i) {
      double pos = i * static_cast<double>(pitch);
      size_t i0 = std::min(frames - 1, static_cast<size_t>(pos));
      size_t i1 = std::min(frames - 1, i0 + 1);
      float t = static_cast<float>(pos - i0);
      for (size_t c = 0; c < ch; ++c)
        src[i * ch + c] = clip.samples()[i0 * ch + c] * (1 - t) + clip.samples()[i1 * ch + c] * t;
    }
    in = &src;
  }
  auto out = std::make_shared<AudioClip::DeviceData>();
  out->formatKey = key;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), clip.frequency(), format_,
                        static_cast<Uint8>(deviceChannels_), frequency_) < 0) {
    Log::Error("Audio: clip '", clip.name(), "' cannot be converted for the device: ", SDL_GetError());
    return out;
  }
  size_t len = in->size() * sizeof(float);
  out->bytes.resize(len * static_cast<size_t>(std::max(1, cvt.len_mult)));
  SDL_memcpy(out->bytes.data(), in->data(), len);
  cvt.buf = out->bytes.data();
  cvt.len = static_cast<int>(len);
  if (cvt.needed) {
    SDL_ConvertAudio(&cvt);
    out->bytes.resize(static_cast<size_t>(cvt.len_cvt));
  } else {
    out->bytes.resize(len);
  }
  if (plain) clip.deviceData = out;
  return out;
}

void SdlMixerBackend::Start(int voice, const AudioClip& clip, float volume, float pitch, bool loop, double offset) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
  Stop(voice);
  auto data = Convert(clip, pitch);
  size_t frameBytes = static_cast<size_t>(deviceChannels_) * (SDL_AUDIO_BITSIZE(format_) / 8);
  if (frameBytes == 0 || data->bytes.size() < frameBytes) return;
  size_t skip = static_cast<size_t>(std::max(0.0, offset / std::max(0.01, static_cast<double>(pitch))) * frequency_) * frameBytes;
  if (skip >= data->bytes.size()) return;
  Voice& v = voices_[static_cast<size_t>(voice)];
  v.data = data;
  v.chunk = Mix_QuickLoad_RAW(data->bytes.data() + skip, static_cast<Uint32>(data->bytes.size() - skip));
  if (!v.chunk) {
    Log::Error("Audio: cannot queue clip '", clip.name(), "': ", Mix_GetError());
    v.data.reset();
    return;
  }
  Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  // A loop that starts part-way plays its tail once; the system restarts it from the top.
  if (Mix_PlayChannel(voice, v.chunk, loop && skip == 0 ? -1 : 0) < 0)
    Log::Warning("Audio: clip '", clip.name(), "' did not start: ", Mix_GetError());
}

void SdlMixerBackend::Stop(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
  Voice& v = voices_[static_cast<size_t>(voice)];
  Mix_HaltChannel(voice);
  if (v.chunk) Mix_FreeChunk(v.chunk);
  v.chunk = nullptr;
  v.data.reset();
}

void SdlMixerBackend::Pause(int voice) { Mix_Pause(voice); }
void SdlMixerBackend::Resume(int voice) { Mix_Resume(voice); }

void SdlMixerBackend::SetVolume(int voice, float volume) {
  Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlMixerBackend::MixerPlaying(int voice) const { return Mix_Playing(voice) != 0; }

}  // namespace engine
