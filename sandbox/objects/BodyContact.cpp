/*
 * Turns contacts between characters into hits and keeps the lists of blades stuck in a part. Read
 * reduces a collision to object, speed and point; Exchange takes such values, decides who strikes
 * whom, and sends the hit through PlainAttack to the attacker's handler. The stabber functions
 * work on a list that the caller owns.
 */
#include "sandbox/objects/BodyContact.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "frame/EffectPooling.h"
#include "frame/GameUtility.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterExtension.h"
#include "sandbox/CombatSystem/ComboHit.h"
#include "sandbox/objects/IBody.h"
#include "sandbox/objects/IStabbale.h"
#include "sandbox/objects/Objector.h"

namespace BodyContact {

Touch Read(const engine::Collision& collision, const engine::Vec3& fallback) {
  Touch t;
  t.other = collision.collider ? collision.collider->gameObject() : nullptr;
  t.speed = glm::length(collision.relativeVelocity);
  t.point = collision.contacts.empty() ? fallback : collision.contacts.front().point;
  return t;
}

void PlainAttack(Objector* attacker, Objector* target, engine::SceneObject* affected, const engine::Vec3& p) {
  if (!attacker || !target) return;
  CharacterAttackHandler* handler = CharacterExtension::GetAttackHandler(attacker);
  if (!handler) return;
  // Static, so the pointer handed to the handler stays valid after this call returns.
  static const ComboHit kPlain = ComboHit::Plain();
  handler->Attack(target, affected, p, &kPlain, AttackElement::none, 0);
}

bool Exchange(Objector* owner, engine::SceneObject* self, IBody* body, engine::SceneObject* other, float speed,
              const engine::Vec3& p) {
  Objector* bodyOwner = body->GetObjector();
  if (!bodyOwner) return false;
  // The bonus only helps to pass the threshold: a contact at 150 counts as 550, but the damage
  // does not grow with it.
  if (body->CanTakeDmg() && bodyOwner->IsAttacking()) speed += 400;
  // Tested before the speed, so even a slow touch of the box is a hit by this owner.
  if (other->name == "BoundingBox") {
    PlainAttack(owner, bodyOwner, body->PartObject(), p);
    return true;
  }
  if (speed <= GameUtility::forceThreshHold) return false;
  PlainAttack(bodyOwner, owner, self, p);
  return true;
}

void PlayEffect(EffectName name, const engine::Vec3& p) {
  if (EffectPooling* effects = EffectPooling::instance.Get()) effects->Get(name)->Active(p);
}

void AddStabber(std::vector<InterfaceRef<IStabber>>& list, IStabber* stabber) {
  // Blades that no longer exist are swept out on each add, even when the new one is null or
  // already listed.
  std::erase_if(list, [](const InterfaceRef<IStabber>& s) { return !s; });
  if (stabber && std::find(list.begin(), list.end(), stabber) == list.end()) list.emplace_back(stabber);
}

void RemoveStabber(std::vector<InterfaceRef<IStabber>>& list, IStabber* stabber) {
  std::erase_if(list, [stabber](const InterfaceRef<IStabber>& s) { return !s || s == stabber; });
}

void ReleaseStabbers(std::vector<InterfaceRef<IStabber>>& list, IStabbale* self) {
  // The stabbers take themselves off the list as they let go.
  auto stuck = list;
  static const std::vector<engine::Ref<engine::Collider>> kNone;
  for (auto& s : stuck)
    if (IStabber* stabber = s.Get()) {
      // A null collider list is passed on as an empty one, since OnStabExit gets a list and not a
      // pointer.
      auto* cols = self->GetListCols();
      stabber->OnStabExit(self, cols ? *cols : kNone);
    }
  // Also removes entries whose blade was already gone, which the loop passed over.
  list.clear();
}

}  // namespace BodyContact
