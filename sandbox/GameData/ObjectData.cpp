/*
 * Chooses a plain object's destruction sound: its own clips first, then the shared one, or null
 * without a sound prefab.
 */
#include "sandbox/GameData/ObjectData.h"

#include "frame/SoundManager.h"

std::shared_ptr<engine::AudioClip> ObjectData::GetDestroyClip() const {
  if (!destroyClips.empty()) return ItemData::GetDestroyClip();
  SoundManager* sound = SoundManager::Instance();
  return sound && sound->soundPrefab ? sound->soundPrefab->GetManHitClip() : nullptr;
}
