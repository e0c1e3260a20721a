#pragma once
// What a contact callback receives: the other side of the contact and how it came in. It is
// valid during the call only; copy what must be kept.
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collision {
 public:
  // The other side.
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;
  SceneObject* gameObject = nullptr;  // the other body's object, else the other collider's
  Transform* transform() const;
  // This side's collider (a child of a compound keeps its own).
  Collider* thisCollider = nullptr;
  // Velocity of the other side relative to this one, taken before the step's solver ran.
  Vec3 relativeVelocity{0};
  // Total impulse the solver applied this step, along the contact normal.
  Vec3 impulse{0};
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace engine
