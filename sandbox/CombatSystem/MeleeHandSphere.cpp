/*
 * Hits the body parts within reach of a hand, using the hand's position at the moment of the call.
 * Results are not merged per character: three parts of one enemy inside the sphere can give three
 * attacks and three sparks.
 */
#include "sandbox/CombatSystem/MeleeHandSphere.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "frame/EffectPooling.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterExtension.h"
#include "sandbox/IDragable.h"
#include "sandbox/objects/DynamicObject.h"

void MeleeHandSphere::Strike(DynamicObject* attacker, engine::Transform* hand, float radius, int hitLayer,
                             const ComboHit* hit, bool struckIsAttacker) {
  if (!attacker || !hand) return;
  engine::Vec3 at = hand->position();
  engine::QueryFilter filter;
  filter.layerMask = hitLayer;
  for (engine::Collider* col : engine::Physics::OverlapSphere(at, radius, filter)) {
    auto* dragable = col->gameObject()->GetComponent<IDragable>();
    if (!dragable) continue;
    Objector* struck = dragable->GetObjector();
    // Compared by owner, not by part, so the attacker's other limbs are left out as well.
    if (!struckIsAttacker && struck == attacker) continue;
    if (CharacterAttackHandler* handler = CharacterExtension::GetAttackHandler(attacker))
      handler->Attack(struck, struckIsAttacker ? attacker->gameObject() : col->gameObject(), col->transform().position(),
                      hit, AttackElement::none, 0);
    // The spark appears at the hand, not at the struck part, and does not depend on a handler.
    if (EffectPooling* effects = EffectPooling::instance.Get())
      if (Effecter* fx = effects->Get(EffectName::MeleeImpact)) fx->Active(at);
  }
}
