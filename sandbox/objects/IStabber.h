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

// A weak link to an interface of an engine object (a stabber or what it is stuck in): it reads
// empty once the object behind it is destroyed, so the two sides of a stab never hold a
// dangling pointer to each other. An interface on something that is no engine object cannot be
// watched and reads empty from the start.
template <class I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  InterfaceRef(I* p) : ptr_(p), life_(dynamic_cast<engine::Object*>(p)) {}
  I* Get() const { return life_ ? ptr_ : nullptr; }
  I* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // The address it was made with, live or not (a key into maps kept next to it).
  I* Key() const { return ptr_; }
  engine::Object* object() const { return life_.Get(); }
  bool operator==(const I* p) const { return Get() == p; }

 private:
  I* ptr_ = nullptr;
  engine::Ref<engine::Object> life_;
};
