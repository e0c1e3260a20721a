#pragma once
// The sound player of one sandbox object or effect: one-shots on the object's own audio
// source, honouring the sound-effects switch.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/tasks/Tasks.h"
#include "frame/SoundPrefab.h"

class SoundHandler : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> source;
  float defaultVol = 1;
  bool autoPlay = false;

  void PlaySFX(const ClipRef& clip, float vol);
  void PlaySFX(float vol);
  void PlayLoop(const ClipRef& clip, float vol);
  void StopLoop();
  engine::Task<> StopLoopFade(float rate);

  void Start() override;

 private:
  // Finds the source on this object when none was set, taking its volume as the default.
  bool LookUp();
};
