/*
 * Scales stats in place, so calls compound: attack 5 halved twice becomes 2, then 1.
 */
#include "sandbox/GameData/ObjectStat.h"

void ObjectStat::Multi(float factor) {
  atk = static_cast<int32_t>(static_cast<float>(atk) * factor);
  hp = static_cast<int32_t>(static_cast<float>(hp) * factor);
  movementSpeed *= factor;
}
