#pragma once
// A builder object (crate, plank, barrel, ball): a free body spawned by a tap, held on the
// point joint while dragged, damaged by hard impacts.
#include "engine/core/Math.h"
#include "sandbox/GameData/BuilderData.h"
#include "sandbox/IDragable.h"
#include "sandbox/objects/Objector.h"

class Builder : public Objector, public IDragable {
 public:
  engine::Ref<BuilderData> builderData;
  engine::Ref<engine::RigidBody> rb;
  bool isDragging = false;
  engine::Vec3 cacheVel{0};

  void Awake() override;
  // The base set-up; the object stays a free, draggable body.
  void SetUp(ItemData* item) override;

  void StartDrag() override;
  void OnDrag(const engine::Vec3& target, const engine::Vec3& offset) override;
  void OnDragPausing(const engine::Vec3& target, const engine::Vec3& offset) override;
  void OnUpdateCacheVel() override;
  void EndDrag() override;
  bool CanDrag() override { return !IsLockDrag(); }
  void CacheVel() override;
  void CacheVel(const engine::Vec3& velocity) { cacheVel = velocity; }
  engine::RigidBody* GetRigidbody() override { return rb.Get(); }
  void AddForce(const engine::Vec3& force) override { Objector::AddForce(force); }
  Objector* GetObjector() override { return this; }
  ActionEntity* GetActionEntity() override;
  const std::vector<engine::Ref<engine::Collider>>& GetListCols() const { return colliders; }

  void OnCollisionEnter(const engine::Collision& collision) override;
};
