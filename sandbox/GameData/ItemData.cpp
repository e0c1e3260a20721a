/*
 * Picks an item's destruction sound by handing its clips to SoundPrefab.
 */
#include "sandbox/GameData/ItemData.h"

#include "frame/SoundPrefab.h"

std::shared_ptr<engine::AudioClip> ItemData::GetDestroyClip() const { return SoundPrefab::Pick(destroyClips); }
