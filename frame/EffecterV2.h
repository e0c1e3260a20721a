#pragma once
// A particle effect whose start sound is picked at random from a list.
#include <vector>

#include "frame/Effecter.h"

class EffecterV2 : public Effecter {
 public:
  std::vector<ClipRef> clips;

  // None when the list is empty.
  ClipRef Clip() const override;
};
