#pragma once
// The entry of builder objects and blocks: the impact speed above which they take damage.
#include "sandbox/GameData/ItemData.h"

class BuilderData : public ItemData {
 public:
  float forceToHit = 10;
};
