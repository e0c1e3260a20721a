#pragma once
// A weapon that fires: pooled projectiles, streams and beams come with the guns themselves.
#include "sandbox/items/Weapon.h"

class Gun : public Weapon {
 public:
  virtual void AutoShootToggle() { isAutoShooting = !isAutoShooting; }
};
