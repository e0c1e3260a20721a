#pragma once
// Where voices are heard: the sound device, or nothing (tests). A voice is a channel index in
// 0..AudioSystem::kChannels-1; the system decides which voice plays what.
#include <string>
#include <vector>

namespace engine {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Plays `clip` on `voice` from `offset` seconds, `pitch` times faster, at `volume` (0..1).
  // The caller keeps `clip` alive until it stops the voice or starts it again.
  virtual void Start(int voice, const AudioClip& clip, float volume, float pitch, bool loop, double offset) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
};

// Plays nothing and writes down every call with the time it came at (unscaled game clock).
class NullAudioBackend : public AudioBackend {
 public:
  enum class Kind { Start, Stop, Pause, Resume, Volume };
  struct Record {
    double time = 0;
    Kind kind = Kind::Start;
    int voice = -1;
    std::string clip;  // Start only
    float volume = 0;  // Start and Volume
    float pitch = 1;
    bool loop = false;
    double offset = 0;
  };
  const char* name() const override { return "null"; }
  void Start(int voice, const AudioClip& clip, float volume, float pitch, bool loop, double offset) override;
  void Stop(int voice) override { Add(Make(Kind::Stop, voice)); }
  void Pause(int voice) override { Add(Make(Kind::Pause, voice)); }
  void Resume(int voice) override { Add(Make(Kind::Resume, voice)); }
  void SetVolume(int voice, float volume) override {
    Record r = Make(Kind::Volume, voice);
    r.volume = volume;
    Add(r);
  }
  const std::vector<Record>& records() const { return records_; }
  void Clear() { records_.clear(); }

 private:
  static double Now();
  static Record Make(Kind k, int voice) {
    Record r{};
    r.time = Now(), r.kind = k, r.voice = voice;
    return r;
  }
  void Add(Record r) { records_.push_back(std::move(r)); }
  std::vector<Record> records_;
};

}  // namespace engine
