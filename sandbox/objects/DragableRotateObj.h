#pragma once
// On the mesh of a building block: the shared point joint pulls the block; while paused it is
// teleported; released, it flies on with the finger's velocity.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "sandbox/IDragable.h"
#include "sandbox/objects/Objector.h"

class DragableRotateObj : public engine::Component, public IDragable {
 public:
  engine::Ref<engine::RigidBody> rb;
  bool isDragging = false;
  engine::Vec3 lastDir{0};
  engine::Vec3 cacheVel{0};

  // The owner on the parent of this handler's transform, found on first use.
  Objector* objector();

  void StartDrag() override;
  void OnDrag(const engine::Vec3&, const engine::Vec3&) override {}
  void OnDragPausing(const engine::Vec3& target, const engine::Vec3& offset) override;
  void OnUpdateCacheVel() override;
  void EndDrag() override;
  bool CanDrag() override;
  // The finger's velocity at its last drag step.
  void CacheVel() override;
  void CacheVel(const engine::Vec3& velocity) { cacheVel = velocity; }
  engine::RigidBody* GetRigidbody() override { return rb.Get(); }
  // The owner sets its body's velocity to the force.
  void AddForce(const engine::Vec3& force) override;
  Objector* GetObjector() override { return objector(); }
  ActionEntity* GetActionEntity() override;

 private:
  engine::Ref<Objector> objector_;
};
