#pragma once
// The scientist: an animated character that fires an aimed laser bolt from `laserPoint`.
#include "engine/core/Transform.h"
#include "sandbox/objects/DynamicObject.h"

class ScientistObjector : public DynamicObject {
 public:
  engine::Ref<engine::Transform> laserPoint;  // the muzzle of its laser attack
};
