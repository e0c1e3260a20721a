#pragma once
// Lets blades stick into a plain object (not a body part): they take its body and the colliders
// of the object on it, and are let go when it goes away.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "sandbox/objects/IStabbale.h"
#include "sandbox/objects/IStabber.h"

class Stabbale : public engine::Component, public IStabbale {
 public:
  std::vector<InterfaceRef<IStabber>> stabbers;
  engine::Ref<engine::RigidBody> rb;

  engine::RigidBody* GetRigidbody() override { return rb.Get(); }
  std::vector<engine::Ref<engine::Collider>>* GetListCols() override;
  Objector* GetObjector() override;
  void OnStabberEnter(IStabber* stabber) override;
  void OnStabberExit(IStabber* stabber) override;

  void Start() override;
  void OnDisable() override;
};
