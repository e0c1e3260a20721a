#pragma once
// The ragdoll human: a puppet of body parts that the muscles pin to the animated pose, blood
// where it is hit, the drag lock as the puppet's kinematic mode, growth, and a limp death.
#include <string>

#include "engine/ragdoll/Puppet.h"
#include "engine/ragdoll/PuppetBalance.h"
#include "sandbox/objects/DynamicObject.h"
#include "sandbox/objects/IDecalable.h"

class BloodDecal;

class HumanObjector : public DynamicObject, public IDecalable {
 public:
  engine::Ref<engine::Puppet> puppet;
  engine::Ref<BloodDecal> bloodDecal;
  float defaultPinWeight = 0.8f;
  engine::Ref<engine::PuppetBalance> balanceBehaviour;
  engine::Ref<engine::Transform> bodyHolders;

  bool IsLockDrag() const override;
  void SetIsLockDrag(bool locked) override;
  void SetUp(ItemData* item) override;
  void Active() override;
  void Deactive() override;
  void OnDead() override;
  void Attack() override;
  void ApplyDamage(int32_t damage, const engine::Vec3& hitPosition) override;
  using Objector::ApplyDamage;
  void LockDragToggle() override;
  engine::Routine DoChangeSize(float factor) override;
  void Step() override;
  void MoveStraight(bool active) override;

  void Decal(const engine::Vec3& hitPosition, float size) override;
  void Decal(const engine::Vec3& hitPosition, const engine::Vec3& direction, float size) override;
  // The template-time set-up: parts, drag handlers, joints, puppet frozen.
  virtual void EditorSetUp();
  virtual void SetMuscleMax();
  virtual void SetMuscleMin();
  virtual void OnGetUp();
  virtual void OnFall();

  // Trigger "atk" followed by `id`, no callback.
  void Attack(int id);
  void SetUpDragable();
  void ScaleBoundingMesh();
  // Cached accessors, found among the spawn root's descendants on first use.
  engine::Puppet* Puppet();
  engine::PuppetBalance* Balance();
  BloodDecal* Blood();
};
