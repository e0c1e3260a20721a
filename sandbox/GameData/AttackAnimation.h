#pragma once
// One row of a weapon's attack-animation table.
#include <cstdint>

struct AttackAnimation {
  int32_t actionId = 0;
  float animationDuration = 0;
  float launchDuration = 0;
  float speed = 1;
  bool isAnimationForLeftHandWeapon = false;
};
