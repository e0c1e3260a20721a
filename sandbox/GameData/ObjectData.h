#pragma once
// The entry of a plain object: silent destroy lists fall back to a man-hit voice.
#include "sandbox/GameData/ItemData.h"

class ObjectData : public ItemData {
 public:
  std::shared_ptr<engine::AudioClip> GetDestroyClip() const override;
};
