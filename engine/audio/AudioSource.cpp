/*
 * Plays one main clip and overlapping one-shots for a component by asking the AudioSystem for
 * voices. The main clip is remembered as a voice index plus that voice's serial, while one-shots
 * are reached through their owner, this source. Play and SetTime start the main voice, LateUpdate
 * sends it level changes, and disabling stops everything.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
AudioSystem& Audio() { return Runtime::Current().GetSystem<AudioSystem>(); }
}  // namespace

float AudioSource::Level(float scale) const {
  return mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f);
}

// Voices are reused, so the index alone proves nothing: if voice 3 held serial 10 and now holds
// 12, the main clip has ended and the voice belongs to another sound.
bool AudioSource::MainActive() const {
  auto* a = main_ >= 0 ? Runtime::Current().FindSystem<AudioSystem>() : nullptr;
  return a && a->IsActive(main_) && a->Serial(main_) == mainSerial_;
}

void AudioSource::Play() {
  AudioSystem& a = Audio();
  if (MainActive()) a.Stop(main_);
  main_ = -1;
  paused_ = false;
  if (!clip) return;
  main_ = a.Play(this, clip, Level(1), pitch, loop, false, startAt_);
  // A failed Play returns -1, for which Serial gives 0, and MainActive then stays false.
  mainSerial_ = a.Serial(main_);
  appliedLevel_ = Level(1);
  // The start position serves one Play; the next begins at the top unless SetTime is called again.
  startAt_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float scale) {
  if (!c) return;
  int v = Audio().Play(this, c, Level(scale), pitch, false, true);
  // A one-shot begun while the source is paused waits with the other sounds until UnPause.
  if (v >= 0 && paused_) Audio().Pause(v, true);
}

void AudioSource::Pause() {
  paused_ = true;
  Audio().PauseAll(this, true);
}

void AudioSource::UnPause() {
  paused_ = false;
  Audio().PauseAll(this, false);
}

void AudioSource::Stop() {
  // Looked up, not created: nothing plays without the system (and teardown calls this).
  if (auto* a = Runtime::Current().FindSystem<AudioSystem>()) a->StopAll(this);
  main_ = -1;
  paused_ = false;
}

bool AudioSource::isPlaying() const {
  auto* a = Runtime::Current().FindSystem<AudioSystem>();
  return a && a->AnyPlaying(this);
}

float AudioSource::time() const {
  if (MainActive()) return static_cast<float>(Audio().Position(main_));
  return static_cast<float>(startAt_);
}

// The backend has no seek, so a playing clip is stopped and started again at the new position.
// That is a new voice with a new serial, and a paused source has to pause it again.
void AudioSource::SetTime(float seconds) {
  double t = std::max(0.0f, seconds);
  if (clip) t = std::min(t, static_cast<double>(clip->length()));
  if (MainActive()) {
    bool wasPaused = paused_;
    startAt_ = t;
    AudioSystem& a = Audio();
    a.Stop(main_);
    main_ = a.Play(this, clip, Level(1), pitch, loop, false, startAt_);
    mainSerial_ = a.Serial(main_);
    startAt_ = 0;
    if (wasPaused) a.Pause(main_, true);
  } else {
    startAt_ = t;
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (auto* a = Runtime::Current().FindSystem<AudioSystem>()) a->StopAll(this);
}

void AudioSource::LateUpdate() {
  float level = Level(1);
  // Comparing with the last level sent spares the system a call in frames where nothing changed.
  if (level == appliedLevel_) return;
  appliedLevel_ = level;
  if (MainActive()) Audio().SetVolume(main_, level);
}

}  // namespace engine
