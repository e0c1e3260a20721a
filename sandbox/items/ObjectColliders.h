#pragma once
// What a blade remembers of an object it is stuck in: a copy of the object's colliders plus the
// one it struck, all of which collide with the blade again when it comes out.
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

class ObjectColliders {
 public:
  std::vector<engine::Ref<engine::Collider>> cols;

  ObjectColliders() = default;
  explicit ObjectColliders(const std::vector<engine::Ref<engine::Collider>>& list) : cols(list) {}
};
