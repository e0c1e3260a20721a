#pragma once
// Something blades and syringes can stick into: they need its body, the colliders to ignore
// while stuck, and its owner.
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {
class RigidBody;
}
class IStabber;
class Objector;

class IStabbale {
 public:
  virtual ~IStabbale() = default;
  virtual void OnStabberEnter(IStabber* stabber) = 0;
  virtual void OnStabberExit(IStabber* stabber) = 0;
  virtual engine::RigidBody* GetRigidbody() = 0;
  virtual std::vector<engine::Ref<engine::Collider>>* GetListCols() = 0;
  virtual Objector* GetObjector() = 0;
};
