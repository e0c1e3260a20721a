#pragma once
// Base of the joint components. A joint ties the body on its own object to `connectedBody`
// (or to the world when there is none). The constraint exists while both bodies are in the
// world; a joint whose connected body is destroyed destroys itself.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
struct JointHandle;
struct WorldImpl;
}  // namespace physics_detail

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  RigidBody* connectedBody() const;
  void SetConnectedBody(RigidBody* body);
  // In this object's local space.
  Vec3 anchor() const { return anchor_; }
  void SetAnchor(const Vec3& a);
  // In the connected body's local space (world space without one). While automatic, it is
  // taken from where the anchor is when the joint is made.
  Vec3 connectedAnchor() const;
  void SetConnectedAnchor(const Vec3& a);
  bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool automatic);
  // Joint frame in this object's local space: primary and secondary axes.
  Vec3 axis() const { return axis_; }
  void SetAxis(const Vec3& a);
  Vec3 secondaryAxis() const { return secondaryAxis_; }
  void SetSecondaryAxis(const Vec3& a);
  // Whether the two joined bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);

  // True while the constraint is in the world.
  bool IsConnected() const;

  // Internal.
  physics_detail::JointHandle* handle() const { return handle_; }
  RigidBody* ownBody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The constraint is remade from the joint's settings.
  void Rebuild();
  // Only drive targets changed: the constraint is updated in place.
  void Retune();

 private:
  friend struct physics_detail::WorldImpl;
  physics_detail::JointHandle* handle_ = nullptr;
  Ref<RigidBody> connected_;
  bool hasConnected_ = false;  // tells "never set" from "set, then destroyed"
  Vec3 anchor_{0};
  Vec3 connectedAnchor_{0};
  bool autoConnectedAnchor_ = true;
  Vec3 axis_{1, 0, 0};
  Vec3 secondaryAxis_{0, 1, 0};
  bool enableCollision_ = false;
};

}  // namespace engine
