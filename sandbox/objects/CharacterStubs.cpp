// Placeholder definitions so that every piece links while the characters are written; each
// owner replaces its part of this file with the class's own source file.
#include "engine/core/SceneObject.h"
#include "sandbox/CombatSystem/ActionHolderSO.h"
#include "sandbox/CombatSystem/ActionSO.h"
#include "sandbox/items/Weapon.h"
#include "sandbox/objects/AnimatorEventListener.h"
#include "sandbox/objects/BloodDecal.h"
#include "sandbox/objects/BodyPartInf.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/CharacterMovement.h"
#include "sandbox/objects/DynamicObject.h"
#include "sandbox/objects/FlunderObjector.h"
#include "sandbox/objects/HumanObjector.h"

// --- characters ---
void CharacterAnimator::Awake() {}
engine::Animator* CharacterAnimator::Animator() { return animator.Get(); }
void CharacterAnimator::SetAnim(const std::string&, std::function<void()>) {}
void CharacterAnimator::Attack(const std::string&, std::function<void()>) {}
void CharacterAnimator::Walk() {}
void CharacterAnimator::Idle(const std::string&) {}
void AnimatorEventListener::OnEvent() {
  auto f = std::move(actionEvent);
  actionEvent = nullptr;
  if (f) f();
}
void CharacterMovement::Awake() {}
void CharacterMovement::Move(const engine::Vec3&) {}
void CharacterMovement::OnStop() {}

float DynamicObject::RangeAttack() const { return 0; }
int32_t DynamicObject::TotalDmg() const { return stat.atk; }
engine::Vec3 DynamicObject::Position() const { return Objector::Position(); }
void DynamicObject::SetPosition(const engine::Vec3& p) { Objector::SetPosition(p); }
void DynamicObject::SetIsAttacking(bool a) { isAttacking = a; }
void DynamicObject::SetUp(ItemData* item) { Objector::SetUp(item); }
void DynamicObject::Dead() { Objector::Dead(); }
void DynamicObject::OnDead() { Objector::OnDead(); }
void DynamicObject::LookTarget() {}
void DynamicObject::ActionToTarget() {}
void DynamicObject::Attack() {}
void DynamicObject::Rotate(const engine::Vec3& d) { Objector::Rotate(d); }
void DynamicObject::OnDisconnectBP() { Objector::OnDisconnectBP(); }
engine::Routine DynamicObject::DoChangeColor(engine::Color c) { return Objector::DoChangeColor(c); }
engine::Routine DynamicObject::DoDisappearPoison() { return Objector::DoDisappearPoison(); }
void DynamicObject::Step() {}
void DynamicObject::OnMove(const engine::Vec3&) {}
void DynamicObject::OnStop(bool) {}
void DynamicObject::MoveStraight(bool active) { isMoveStraight = active; }
void DynamicObject::AutoAttack(bool active) { isAutoAttack = active; }
void DynamicObject::ClaimWeapon() {}
void DynamicObject::OnClaim(Weapon*) {}
void DynamicObject::DropWeapon() {}
Weapon* DynamicObject::GetWeapon() const { return weapon.Get(); }
CharacterAnimator* DynamicObject::Animator() { return characterAnimator.Get(); }
CharacterMovement* DynamicObject::Movement() { return characterMovement.Get(); }

bool HumanObjector::IsLockDrag() const { return isLockDrag; }
void HumanObjector::SetIsLockDrag(bool locked) { isLockDrag = locked; }
void HumanObjector::SetUp(ItemData* item) { DynamicObject::SetUp(item); }
void HumanObjector::Active() { DynamicObject::Active(); }
void HumanObjector::Deactive() { DynamicObject::Deactive(); }
void HumanObjector::OnDead() { DynamicObject::OnDead(); }
void HumanObjector::Attack() {}
void HumanObjector::ApplyDamage(int32_t damage, const engine::Vec3& p) { Objector::ApplyDamage(damage, p); }
void HumanObjector::LockDragToggle() { SetIsLockDrag(!IsLockDrag()); }
engine::Routine HumanObjector::DoChangeSize(float f) { return Objector::DoChangeSize(f); }
void HumanObjector::Step() {}
void HumanObjector::MoveStraight(bool active) { isMoveStraight = active; }
void HumanObjector::Decal(const engine::Vec3&, float) {}
void HumanObjector::Decal(const engine::Vec3&, const engine::Vec3&, float) {}
void HumanObjector::EditorSetUp() {}
void HumanObjector::SetMuscleMax() {}
void HumanObjector::SetMuscleMin() {}
void HumanObjector::OnGetUp() {}
void HumanObjector::OnFall() {}
void HumanObjector::Attack(int) {}
void HumanObjector::SetUpDragable() {}
void HumanObjector::ScaleBoundingMesh() {}
engine::Puppet* HumanObjector::Puppet() { return puppet.Get(); }
engine::PuppetBalance* HumanObjector::Balance() { return balanceBehaviour.Get(); }
BloodDecal* HumanObjector::Blood() { return bloodDecal.Get(); }

void FlunderObjector::EditorSetUp() {}
void FlunderObjector::SetUp(ItemData* item) { HumanObjector::SetUp(item); }
void FlunderObjector::Active() { HumanObjector::Active(); }
void FlunderObjector::Attack() {}
void FlunderObjector::Action() { Objector::Action(); }

// --- body parts ---
std::vector<engine::Ref<engine::Collider>>* BodyPartInf::GetListCols() {
  return objector ? &objector->colliders : nullptr;
}
void BodyPartInf::EditorSetUp() { rb = GetComponent<engine::RigidBody>(); }
void BloodDecal::AddBloodDecal(const engine::Vec3&, const engine::Vec3&, float) {}
void BloodDecal::Clear() {}
void BloodDecal::Arm() {}

// --- attack routines ---
std::shared_ptr<ActionSO> ActionSO::InitNew(DynamicObject*) { return nullptr; }
void ActionSO::Clone(const ActionSO&) {}
void ActionSO::Action(DynamicObject*, std::function<void()>) {}
engine::Routine ActionSO::DoAction(DynamicObject*) { co_return; }
void ActionSO::EndAttack(DynamicObject*) {}
void ActionSO::CancelAttack(DynamicObject*) {}
const std::vector<ActionSO*>& ActionHolderSO::GetListAttackCanUse(float) { return canActions; }
std::shared_ptr<ActionHolderSO> ActionHolderSO::InitNew(DynamicObject*) { return nullptr; }
void ActionHolderSO::Clone(const ActionHolderSO&, DynamicObject*) {}
void ActionHolderSO::CalculateMinRange() {}
bool ActionHolderSO::CanAction(Objector*) { return false; }
void ActionHolderSO::OnActionEnd(Objector*) {}
void ActionHolderSO::ActionEnd(Objector*) {}
void ActionHolderSO::ActionNoRange(DynamicObject*) {}
void ActionHolderSO::Action(DynamicObject*) {}
void ActionHolderSO::Cancel(DynamicObject*) {}
