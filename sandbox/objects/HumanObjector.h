#pragma once
// The ragdoll human: a puppet of body parts that the muscles pin to the animated pose, blood
// where it is hit, the drag lock as the puppet's kinematic mode, growth, and a limp death.
#include <string>
#include <utility>
#include <vector>

#include "engine/ragdoll/Puppet.h"
#include "engine/render/Bounds.h"
#include "engine/ragdoll/PuppetBalance.h"
#include "sandbox/objects/DynamicObject.h"
#include "sandbox/objects/IDecalable.h"

class BloodDecal;
class BodyPartInf;
namespace engine {
class SkinnedMeshRenderer;
}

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
  // The character's own box: solid while alive, a trigger once dead.
  void SetBoxSolid(bool solid);
  // The parts to the corpse layer on death, and back to their own layers on respawn.
  void SetPartsDead(bool dead);
  // Every body part as the template gave it: full hit points, attached, not destroyed.
  void RearmParts();
  // Cached accessors, found among the spawn root's descendants on first use.
  engine::Puppet* Puppet();
  engine::PuppetBalance* Balance();
  BloodDecal* Blood();

  void Awake() override;
  // Refuses a factor of 0 or less; a growth still running is completed first.
  void ChangeSize(float factor) override;
  // The puppet's mode as the drag lock wants it: kinematic while locked, else active (for
  // routines that change the mode for a while).
  void RestorePuppetMode();
  // Blood stains painted on the skin in this life (for the state dump).
  int BloodPainted() const { return bloodPainted_; }

 protected:
  // Drag handlers, parts (real ones, or inert ones for `realParts` false), tags, joints, the
  // frozen puppet.
  void SetUpParts(bool realParts);
  // The part component a ragdoll bone gets.
  virtual BodyPartInf* AddBodyPart(engine::SceneObject& part);
  void WireBalance();

 private:
  void CaptureTemplate();
  void FinishGrowth();

  // What a respawn restores: the ragdoll's scale and the skins' bounds as the template had them.
  bool captured_ = false;
  engine::Vec3 puppetScale_{1};
  std::vector<std::pair<engine::Ref<engine::SceneObject>, int>> partLayers_;
  std::vector<std::pair<engine::Ref<engine::SkinnedMeshRenderer>, engine::Bounds>> bounds_;
  struct Growth {
    engine::Vec3 startTrans{1};
    engine::Vec3 startPuppet{1};
    float factor = 1;
  } growth_;
  bool growing_ = false;
  int bloodPainted_ = 0;
};
