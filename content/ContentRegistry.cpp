#include "content/ContentRegistry.h"

#include "content/audio/SoundBank.h"

namespace content {

void RegisterFirstScene();

void RegisterAll() {
  audio::RegisterGameClips();
  RegisterFirstScene();
}

}  // namespace content
