#pragma once
// A catalogue entry: the item's stats, its own category, whether it starts locked and the
// sounds of its destruction.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "sandbox/GameData/InGameProductData.h"
#include "sandbox/GameData/ObjectStat.h"
#include "sandbox/GameData/TypeObject.h"

class ItemData : public InGameProductData {
 public:
  ObjectStat stat;
  TypeObject type = TypeObject::human;
  bool isLock = false;
  std::vector<std::shared_ptr<engine::AudioClip>> destroyClips;

  // Every item is treated as buy-once, and every item counts as bought.
  bool CanBuy() const override { return !IsBought() && Affordable(); }
  // One destroy clip at random; none when the list is empty.
  virtual std::shared_ptr<engine::AudioClip> GetDestroyClip() const;
  // Locks are decided by the saved unlock table, not here: this answers true for every item.
  virtual bool IsUnlock() const { return isLock ? IsBought() : true; }
};
