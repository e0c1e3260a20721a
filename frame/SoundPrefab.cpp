/*
 * Turns catalogue data into clip lists and answers lookups on them. The reader given to the
 * registry fills a SoundPrefab from data, and the lookups then either search by name or pick at
 * random from one list. A null clip is the common answer for nothing found, so callers must be
 * ready for it.
 */
#include "frame/SoundPrefab.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/DataReader.h"
#include "engine/core/Random.h"

ClipRef SoundPrefab::GetClip(SFX name) const {
  ClipRef found;
  // The search runs to the end instead of stopping at a match, so with two clickSFX entries the
  // second one's clip is returned, even when that clip is null.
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
  // An empty list has no valid index, so it is answered before the draw. The draw relies on Range
  // leaving out its upper bound: 3 clips must give 0, 1 or 2.
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

namespace {

// A list the catalogue may leave out.
std::vector<ClipRef> ClipList(const engine::DataReader& r, const std::string& field) {
  return r.Has(field) ? r.Refs<engine::AudioClip>(field) : std::vector<ClipRef>{};
}

}  // namespace

void RegisterSoundPrefab(engine::AssetRegistry& registry) {
  registry.RegisterDataType<SoundPrefab>("SoundPrefab", [](SoundPrefab& s, const engine::DataReader& r) {
    for (auto& e : r.Elements("clips")) {
      Sound sound;
      // A new SFX value needs a line in this table before data can name it.
      sound.name = e.Enum<SFX>("name", {{"clickSFX", SFX::clickSFX},
                                        {"spawnSFX", SFX::spawnSFX},
                                        {"selectSFX", SFX::selectSFX},
                                        {"syringer", SFX::syringer},
                                        {"normalCollision", SFX::normalCollision}});
      sound.clip = e.Ref<engine::AudioClip>("clip");
      s.clips.push_back(sound);
    }
    for (auto& e : r.Elements("uiClips")) {
      UISound sound;
      sound.name = e.Enum<UISfx>("name", {{"popupSfx", UISfx::popupSfx}});
      sound.clip = e.Ref<engine::AudioClip>("clip");
      s.uiClips.push_back(sound);
    }
    s.ambientClips = ClipList(r, "ambientClips");
    s.menuThemes = ClipList(r, "menuThemes");
    s.battleThemes = ClipList(r, "battleThemes");
    s.bossBattleThemes = ClipList(r, "bossBattleThemes");
    s.menuEventThemes = ClipList(r, "menuEventThemes");
    s.coinClips = ClipList(r, "coinClips");
    s.winClips = ClipList(r, "winClips");
    s.loseClips = ClipList(r, "loseClips");
    s.manHitVoiceClips = ClipList(r, "manHitVoiceClips");
    s.normalAttackClips = ClipList(r, "normalAttackClips");
  });
}
