#include "frame/SoundPrefab.h"

#include "engine/core/Random.h"

ClipRef SoundPrefab::GetClip(SFX name) const {
  ClipRef found;
  for (auto& s : clips)
    if (s.name == name) found = s.clip;
  return found;
}

ClipRef SoundPrefab::GetUIClip(UISfx name) const {
  ClipRef found;
  for (auto& s : uiClips)
    if (s.name == name) found = s.clip;
  return found;
}

ClipRef SoundPrefab::GetMusicClip(Music m) const {
  switch (m) {
    case Music::theme: return Pick(menuThemes);
    case Music::battle: return Pick(battleThemes);
    default: return Pick(bossBattleThemes);
  }
}

ClipRef SoundPrefab::Pick(const std::vector<ClipRef>& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}
