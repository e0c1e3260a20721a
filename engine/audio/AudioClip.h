#pragma once
// A sound: PCM samples (float, interleaved) with a rate, a channel count and a name. Decoded
// from WAV or OGG files, or made in code. An asset like a material: registered by key, handed
// out shared.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioClip : public Object {
 public:
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                           std::vector<float> samples);
  // Null with an error naming the file when it is missing or not a WAV/OGG the decoders read.
  static std::shared_ptr<AudioClip> Load(const std::string& path);

  const std::string& name() const { return name_; }
  const std::string& GetName() const override { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames (one value per channel each).
  size_t frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
  float length() const { return frequency_ > 0 ? static_cast<float>(frames()) / frequency_ : 0; }
  const std::vector<float>& samples() const { return samples_; }

  // At most this many voices of the clip at once (0: no limit); the oldest gives way. Keeps a
  // pile of bodies from roaring.
  int maxInstances = 0;

 private:
  std::string name_;
  int channels_ = 1;
  int frequency_ = 44100;
  std::vector<float> samples_;
};

}  // namespace engine
