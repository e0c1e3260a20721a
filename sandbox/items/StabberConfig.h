#pragma once
// Whether and how hard a stabbing object must strike to stick; carried, not read.
#include "engine/assets/DataAsset.h"

class StabberConfig : public engine::DataAsset {
 public:
  bool canStab = false;
  float forceToStab = 10;
};
