/*
 * Draws a clip at random each time Play asks for one.
 */
#include "frame/EffecterV2.h"

#include "engine/core/Random.h"

ClipRef EffecterV2::Clip() const {
  if (clips.empty()) return nullptr;
  return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}
