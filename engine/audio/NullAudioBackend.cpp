/*
 * Turns each voice start into a record of its settings, with no sound made, and takes its clock
 * from the current runtime's unscaled time, or 0 without a runtime.
 */
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Runtime.h"

namespace engine {

double NullAudioBackend::Now() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->time().unscaledTime : 0.0;
}

void NullAudioBackend::Start(int voice, const AudioClip& clip, float volume, float pitch, bool loop, double offset) {
  Record r = Make(Kind::Start, voice);
  r.clip = clip.name(), r.volume = volume, r.pitch = pitch, r.loop = loop, r.offset = offset;
  Add(r);
}

}  // namespace engine
