#pragma once
// The plush monster: a human whose parts are inert (no part damage, no dismemberment, no fire)
// and whose attack control action strikes at once.
#include "sandbox/objects/HumanObjector.h"

class FlunderObjector : public HumanObjector {
 public:
  void EditorSetUp() override;
  void SetUp(ItemData* item) override;
  void Active() override;
  void Attack() override;
  using HumanObjector::Attack;
  void Action() override;
};
