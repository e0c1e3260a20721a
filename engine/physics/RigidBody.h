#pragma once
// A simulated body. Colliders on its object and on child objects (down to the next body) make
// up its shape; without colliders it still moves and can carry joints.
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
struct BodyHandle;
struct WorldImpl;
}  // namespace physics_detail

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Switching keeps the body's place, velocity-free, and its joints.
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool detect);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);

  // Pose of the body in the world. Setting it teleports and wakes the body.
  Vec3 position() const;
  Quat rotation() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  // Where the mass sits: the combined centre of the body's colliders (of one density), in this
  // object's local space and in the world. A body without colliders has it at its origin.
  Vec3 centerOfMass() const;
  Vec3 worldCenterOfMass() const;
  // Principal moments of inertia (kg m^2) about the centre of mass, along the axes that
  // inertiaTensorRotation turns this object's axes to.
  Vec3 inertiaTensor() const;
  Quat inertiaTensorRotation() const;

  // Velocities (angular in radians per second). Setting wakes the body.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  void SetVelocityAxis(int axis, float value);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  void SetAngularVelocityAxis(int axis, float value);
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // Kinematic bodies move there during the next step, pushing what is in the way; dynamic ones
  // are placed there at once.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Internal.
  physics_detail::BodyHandle* handle() const { return handle_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformParentChanged() override;
  void OnLayerChanged() override;

 private:
  friend struct physics_detail::WorldImpl;
  physics_detail::BodyHandle* handle_ = nullptr;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  bool detectCollisions_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
};

}  // namespace engine
