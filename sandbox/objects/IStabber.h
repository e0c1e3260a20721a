#pragma once
// Everything that sticks into bodies: blades and syringes.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

class IStabbale;

class IStabber {
 public:
  virtual ~IStabber() = default;
  // Stuck in at least one object.
  virtual bool IsStabbing() const = 0;
  virtual void OnStabEnter(IStabbale* stabbed, engine::Collider* struck, const std::vector<engine::Ref<engine::Collider>>& cols) = 0;
  virtual void OnStabExit(IStabbale* stabbed, const std::vector<engine::Ref<engine::Collider>>& cols) = 0;
  virtual engine::Vec3 GetStabberDirection() const = 0;
  virtual void IgnoreCollision(engine::Collider* col) = 0;
  virtual void EnableCollision(engine::Collider* col) = 0;
  // The periodic release test.
  virtual void CleanStabbleList() = 0;
};
