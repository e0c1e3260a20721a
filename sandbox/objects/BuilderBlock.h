#pragma once
// A grid block: placed on whole units and hung there, fixed, until its drag lock is released;
// breaks with a tinted effect and goes back to its pool when its hit points run out.
#include "engine/core/Math.h"
#include "sandbox/GameData/BuilderData.h"
#include "sandbox/IDragable.h"
#include "sandbox/objects/Objector.h"

class BuilderBlock : public Objector, public IDragable {
 public:
  engine::Ref<engine::RigidBody> rb;
  bool isDragging = false;
  engine::Color destroyColor{1};
  engine::Ref<BuilderData> builderData;
  engine::Vec3 cacheVel{0};

  void Awake() override;
  // The base set-up, then kinematic and drag-locked.
  void SetUp(ItemData* item) override;
  // Snaps the container's x and y to whole units (halves to the even neighbour), z to 0.
  void Active() override;
  void OnDead() override;

  void StartDrag() override;
  void OnDrag(const engine::Vec3& target, const engine::Vec3& offset) override;
  void OnDragPausing(const engine::Vec3& target, const engine::Vec3& offset) override;
  void OnUpdateCacheVel() override;
  void EndDrag() override;
  bool CanDrag() override { return !IsLockDrag(); }
  void CacheVel() override { cacheVel = PointVelocityNow(); }
  void CacheVel(const engine::Vec3& velocity) { cacheVel = velocity; }
  engine::RigidBody* GetRigidbody() override { return rb.Get(); }
  void AddForce(const engine::Vec3& force) override { Objector::AddForce(force); }
  Objector* GetObjector() override { return this; }
  ActionEntity* GetActionEntity() override;
  const std::vector<engine::Ref<engine::Collider>>& GetListCols() const { return colliders; }

  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  static engine::Vec3 PointVelocityNow();
};
