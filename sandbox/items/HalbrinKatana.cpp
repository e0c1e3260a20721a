/*
 * Cuts by trigger instead of by collision: a body part entering the trigger while the katana is
 * held takes one hit from a fixed record, whatever the speed. Dragging borrows the blade step of
 * MeleeWeapon, although this class does not derive from it.
 */
#include "sandbox/items/HalbrinKatana.h"

#include "engine/core/SceneObject.h"
#include "frame/GameUtility.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterExtension.h"
#include "sandbox/CombatSystem/ComboHit.h"
#include "sandbox/GameData/WeaponData.h"
#include "sandbox/items/MeleeWeapon.h"
#include "sandbox/objects/DynamicObject.h"
#include "sandbox/objects/IBody.h"

WeaponMeleeData* HalbrinKatana::WeaponData() const { return dynamic_cast<WeaponMeleeData*>(weaponData); }

void HalbrinKatana::OnDrag(const engine::Vec3& target, const engine::Vec3&) {
  // The first drag call only marks the start; the push begins with the second.
  if (!isDragging) {
    isDragging = true;
    return;
  }
  MeleeWeapon::DragAlongBlade(*this, target);
}

void HalbrinKatana::OnTriggerEnter(engine::Collider* other) {
  DynamicObject* holder = owner.Get();
  if (!other || !holder || other->gameObject()->tag != GameUtility::BODYPART_TAG) return;
  IBody* body = other->gameObject()->GetComponent<IBody>();
  Objector* target = body ? body->GetObjector() : nullptr;
  if (!target) return;
  // Its own holder is cut by the katana itself.
  Objector* attacker = target == static_cast<Objector*>(holder) ? static_cast<Objector*>(this) : holder;
  CharacterAttackHandler* handler = CharacterExtension::GetAttackHandler(attacker);
  if (!handler) return;
  const ComboHit cut(100, {}, 0);
  // The spot on the blade nearest to the part's position; without a blade collider the katana's
  // own position stands in.
  engine::Vec3 at = col ? col->ClosestPoint(other->transform().position()) : transform().position();
  handler->Attack(target, body->PartObject(), at, &cut, AttackElement::none, 0);
}
