// Placeholder definitions so that every piece links while the characters are written; each
// owner replaces its part of this file with the class's own source file.
#include "engine/core/SceneObject.h"
#include "sandbox/CombatSystem/ActionHolderSO.h"
#include "sandbox/CombatSystem/ActionSO.h"
#include "sandbox/items/Weapon.h"
#include "sandbox/objects/AnimatorEventListener.h"
#include "sandbox/objects/BloodDecal.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/CharacterMovement.h"
#include "sandbox/objects/DynamicObject.h"
#include "sandbox/objects/FlunderObjector.h"
#include "sandbox/objects/HumanObjector.h"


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

// --- weapons ---
int32_t Weapon::TotalDmg() const { return weaponData ? weaponData->stat.atk : 0; }
void Weapon::SetUp(ItemData* item) {
  Objector::SetUp(item);
  weaponData = dynamic_cast<WeaponData*>(item);
}
void Weapon::Attack() {}
void Weapon::ApplyDamage(int32_t, const engine::Vec3&) {}
void Weapon::Rotate(const engine::Vec3& d) { Objector::Rotate(d); }
void Weapon::OnClaimed(DynamicObject*) {}
void Weapon::OnDropped() {}
std::string Weapon::attackName() const { return weaponData ? weaponData->attackName : std::string(); }
void Weapon::ActiveCollision(bool) {}
void Weapon::Start() {}
