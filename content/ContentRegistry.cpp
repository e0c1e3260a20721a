#include "content/ContentRegistry.h"

#include "content/audio/SoundBank.h"
#include "content/prefabs/EffectTemplates.h"
#include "content/prefabs/OutlineMaterials.h"

namespace content {

void RegisterFirstScene();

void RegisterAll() {
  audio::RegisterGameClips();
  RegisterEffects();
  RegisterOutlineMaterials();
  RegisterFirstScene();
}

}  // namespace content
