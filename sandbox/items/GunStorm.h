#pragma once
// The wind gun: while it attacks, everything in the box in front of its barrel is blown along
// the barrel at one speed, however heavy it is.
#include "sandbox/items/GunStream.h"

class GunStorm : public GunStream {
 public:
  static constexpr float kWindSpeed = 10;

  void HideEffect() override;

 protected:
  void Pass(engine::Collider* collider, IDragable* dragable) override;
};
