#pragma once
// What a character can hold: it lies in the world as a free body the player drags, hangs in a
// hand once claimed, and can be dropped again. The kinds of weapon extend it.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "sandbox/GameData/WeaponData.h"
#include "sandbox/IDragable.h"
#include "sandbox/objects/Objector.h"

class DynamicObject;

class Weapon : public Objector, public IDragable {
 public:
  bool isActived = false;
  bool isUsing = false;
  bool isAutoShooting = false;
  WeaponData* weaponData = nullptr;  // the catalogue entry, set by SetUp (the catalogue owns it)
  engine::Ref<DynamicObject> owner;
  std::vector<engine::Ref<engine::Collider>> cols;
  engine::Ref<engine::RigidBody> rb;
  bool isDragging = false;
  engine::Vec3 cacheVel{0};

  int32_t TotalDmg() const override;
  void SetUp(ItemData* item) override;
  void Attack() override;
  using Objector::ApplyDamage;
  void ApplyDamage(int32_t damage, const engine::Vec3& hitPosition) override;
  void Rotate(const engine::Vec3& direction) override;

  // --- Held by the finger: through the play controller's point joint while the game runs, by
  // position while it is paused ---
  void StartDrag() override;
  void EndDrag() override;
  void OnDrag(const engine::Vec3& target, const engine::Vec3& offset) override;
  void OnDragPausing(const engine::Vec3& target, const engine::Vec3& offset) override;
  void OnUpdateCacheVel() override;
  bool CanDrag() override { return !isLockDrag; }
  void CacheVel() override;
  engine::RigidBody* GetRigidbody() override { return rb.Get(); }
  void AddForce(const engine::Vec3& force) override { Objector::AddForce(force); }
  Objector* GetObjector() override { return this; }
  ActionEntity* GetActionEntity() override;

  virtual void ActiveToggle() { isActived = !isActived; }
  // Hangs in the holder's hand at the entry's pose, kinematic, colliders off, in use.
  virtual void OnClaimed(DynamicObject* holder);
  // Free again: dynamic, colliders on, back under its own spawn container (world pose kept).
  virtual void OnDropped();

  bool IsActived() const { return isActived; }
  void SetIsActived(bool v) { isActived = v; }
  std::string attackName() const;
  void ActiveCollision(bool enabled);
  void CacheVel(const engine::Vec3& v) { cacheVel = v; }
  void Start() override;
 private:
  // A held weapon passes through its holder's own body: an edge kept on in the hand, or a gun
  // turning with the arm, would otherwise shove the holder's limbs and knock it over.
  void IgnoreHolder(bool ignore);
  std::vector<std::pair<engine::Ref<engine::Collider>, engine::Ref<engine::Collider>>> holderPairs_;
};
