/*
 * Turns WAV and OGG files, or samples made in code, into interleaved float clips. Load picks a
 * decoder by file extension, and both decoders finish in Create, which settles the channel count,
 * rate and sample count the rest of the class divides by.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstdlib>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
  auto c = std::make_shared<AudioClip>();
  c->name_ = std::move(name);
  c->channels_ = channels < 1 ? 1 : channels;
  c->frequency_ = frequency < 1 ? 44100 : frequency;
  c->samples_ = std::move(samples);
  // Drops an incomplete last frame: 5 samples in 2 channels give 5 / 2 * 2 = 4. The channel count
  // is at least 1 by now, so the division is defined.
  c->samples_.resize(c->samples_.size() / c->channels_ * c->channels_);
  return c;
}

namespace {
// The dot is looked for after the folder is cut off, so "v1.2/step" gives "step" and not "v1".
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = n.find_last_of('.');
  return dot == std::string::npos ? n : n.substr(0, dot);
}

std::shared_ptr<AudioClip> LoadOgg(const std::string& path) {
  int channels = 0, rate = 0;
  short* pcm = nullptr;
  int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &pcm);
  if (frames < 0 || !pcm) {
    Log::Error("AudioClip: '", path, "' is not a readable OGG Vorbis file");
    return nullptr;
  }
  std::vector<float> s(static_cast<size_t>(frames) * channels);
  // Scales 16-bit samples into -1..1: -32768 becomes exactly -1, 32767 just under 1.
  for (size_t i = 0; i < s.size(); ++i) s[i] = pcm[i] / 32768.0f;
  std::free(pcm);
  return AudioClip::Create(BaseName(path), channels, rate, std::move(s));
}

std::shared_ptr<AudioClip> LoadWav(const std::string& path) {
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
    Log::Error("AudioClip: '", path, "' is not a readable WAV file (", SDL_GetError(), ")");
    return nullptr;
  }
  SDL_AudioCVT cvt;
  // Source and target share channels and rate, so the conversion changes the sample format alone.
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq) < 0) {
    SDL_FreeWAV(buf);
    Log::Error("AudioClip: '", path, "' has a sample format that cannot be converted");
    return nullptr;
  }
  // SDL converts in place, so the buffer must have room for the largest intermediate size, len
  // times len_mult.
  std::vector<Uint8> work(static_cast<size_t>(len) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
  SDL_memcpy(work.data(), buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    Log::Error("AudioClip: '", path, "' failed to convert: ", SDL_GetError());
    return nullptr;
  }
  // The converted length differs from the input length, and len_cvt is set by a conversion alone;
  // a file already in float keeps len.
  size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
  std::vector<float> s(bytes / sizeof(float));
  SDL_memcpy(s.data(), work.data(), s.size() * sizeof(float));
  return AudioClip::Create(BaseName(path), spec.channels, spec.freq, std::move(s));
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  auto ends = [&](const char* ext) {
    size_t n = SDL_strlen(ext);
    // The size test comes first, so a path shorter than the extension never yields a pointer
    // before its start. Case is ignored: ".WAV" matches too.
    return path.size() >= n && SDL_strcasecmp(path.c_str() + path.size() - n, ext) == 0;
  };
  if (ends(".ogg")) return LoadOgg(path);
  if (ends(".wav")) return LoadWav(path);
  Log::Error("AudioClip: '", path, "' is neither .wav nor .ogg");
  return nullptr;
}

}  // namespace engine
