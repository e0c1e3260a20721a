#pragma once
// What the three velocity-pull handlers share: the owner and its body, the drag state, the
// velocity pull toward the finger, the drag lock and the blast push.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "sandbox/IDragable.h"
#include "sandbox/objects/Objector.h"
#include "sandbox/objects/StepForce.h"


class DragableBody : public engine::Component, public IDragable {
 public:
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<Objector> objector;
  bool isDragging = false;

  void StartDrag() override { isDragging = true; }
  // Sets the pulled body's velocity toward the target, replacing what it had.
  void OnDrag(const engine::Vec3& target, const engine::Vec3& offset) override;
  void OnUpdateCacheVel() override {}
  void CacheVel() override {}
  bool CanDrag() override;
  engine::RigidBody* GetRigidbody() override { return rb.Get(); }
  // The force times the configuration's ragdoll explode rate, on `rb`, once at the next step.
  void AddForce(const engine::Vec3& force) override;
  Objector* GetObjector() override { return objector.Get(); }
  ActionEntity* GetActionEntity() override;
  // Passes the force to the owner, which sets its own body's velocity to it.
  void ApplyDamagePos(const engine::Vec3& force, const engine::Vec3& hitPosition);

  void FixedUpdate() override { push_.ApplyTo(rb.Get()); }

 protected:
  // The body the velocity pull moves: `rb` unless the handler says otherwise.
  virtual engine::RigidBody* PulledBody() { return rb.Get(); }
  // Teleports `rb` and its transform to the target.
  void PlaceBody(const engine::Vec3& target);
  // Keeps x and y of the body's velocity, drops z.
  static void FlattenZ(engine::RigidBody* body);

 private:
  StepForce push_;
};
