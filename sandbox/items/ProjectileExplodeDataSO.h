#pragma once
// The data of a plasma shot: a blast radius and force carried with it; it strikes like any other.
#include "sandbox/items/ProjectileDataSO.h"

class ProjectileExplodeDataSO : public ProjectileDataSO {
 public:
  float radius = 4;       // not read
  float force = 10000;    // not read
};
