#include "content/ContentRegistry.h"

#include "content/audio/SoundBank.h"

namespace content {

void RegisterFirstScene();
void RegisterServicesTestScene();

void RegisterAll() {
  audio::RegisterGameClips();
  RegisterFirstScene();
  RegisterServicesTestScene();
}

}  // namespace content
