#pragma once
// A sound player on a scene object: one main clip (Play, Pause, UnPause, Stop, loop, time) and
// any number of overlapping one-shots. Pitch and loop are read when a sound starts; volume and
// mute changes reach playing sounds within the frame. Switching the source off stops it;
// switching it on plays the clip when playOnAwake is set.
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;

  void Play();
  // Pauses the main clip and the one-shots; UnPause resumes them.
  void Pause();
  void UnPause();
  // Ends the main clip and every one-shot of this source.
  void Stop();
  // Overlaps with whatever plays; level = volume x volumeScale, at most 1.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  // The main clip or any one-shot is sounding (paused sounds do not count).
  bool isPlaying() const;
  // Seconds into the main clip; setting it while playing jumps there, else the next Play
  // starts there.
  float time() const;
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  bool MainActive() const;
  float Level(float scale) const;
  int main_ = -1;
  unsigned long long mainSerial_ = 0;
  double startAt_ = 0;
  bool paused_ = false;
  float appliedLevel_ = -1;
};

}  // namespace engine
