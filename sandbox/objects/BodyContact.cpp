#include "sandbox/objects/BodyContact.h"

#include <algorithm>

#include "frame/EffectPooling.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterExtension.h"
#include "sandbox/CombatSystem/ComboHit.h"

namespace BodyContact {

float Speed(const engine::Collision& collision) { return glm::length(collision.relativeVelocity); }

engine::Vec3 Point(const engine::Collision& collision, const engine::Vec3& fallback) {
  return collision.contacts.empty() ? fallback : collision.contacts.front().point;
}

void PlainAttack(Objector* attacker, Objector* target, engine::SceneObject* affected, const engine::Vec3& p) {
  if (!attacker || !target) return;
  CharacterAttackHandler* handler = CharacterExtension::GetAttackHandler(attacker);
  if (!handler) return;
  static const ComboHit kPlain = ComboHit::Plain();
  handler->Attack(target, affected, p, &kPlain, AttackElement::none, 0);
}

void PlayEffect(EffectName name, const engine::Vec3& p) {
  if (EffectPooling* effects = EffectPooling::instance.Get()) effects->Get(name)->Active(p);
}

void AddStabber(std::vector<IStabber*>& list, IStabber* stabber) {
  if (stabber && std::find(list.begin(), list.end(), stabber) == list.end()) list.push_back(stabber);
}

void RemoveStabber(std::vector<IStabber*>& list, IStabber* stabber) {
  auto it = std::find(list.begin(), list.end(), stabber);
  if (it != list.end()) list.erase(it);
}

}  // namespace BodyContact
