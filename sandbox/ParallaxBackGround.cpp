/*
 * Start stores positions by band and list index, and LateUpdate writes each one back to the
 * transform at the same index.
 */
#include "sandbox/ParallaxBackGround.h"

void ParallaxBackGround::Start() {
  parallaxOffsets.clear();
  for (auto& [key, list] : parallaxs) {
    auto& offsets = parallaxOffsets[key];
    // An empty reference still takes a slot, so the entries after it keep their index.
    for (auto& t : list) offsets.push_back(t ? t->position() : engine::Vec3(0));
  }
}

void ParallaxBackGround::LateUpdate() {
  for (auto& [key, list] : parallaxs) {
    const auto& offsets = parallaxOffsets[key];
    for (size_t i = 0; i < list.size() && i < offsets.size(); ++i)
      if (engine::Transform* t = list[i].Get()) t->SetPosition(offsets[i]);
  }
}
