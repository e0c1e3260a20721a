/*
 * Advances a beam by one step: a ray as long as the beam is now either meets something, where the
 * beam ends, or meets nothing and the beam lengthens. The caller keeps the length between calls.
 */
#include "sandbox/items/LaserBeam.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterExtension.h"
#include "sandbox/IDragable.h"

engine::Vec3 LaserBeam::Step(Objector* attacker, engine::SceneObject* affected, const engine::Transform& from,
                             float& distance, float growth, int layerMask, const ComboHit* hit) {
  engine::Vec3 origin = from.position(), dir = from.right();
  engine::RaycastHit found;
  engine::QueryFilter filter;
  filter.layerMask = layerMask;
  if (engine::Physics::Raycast(origin, dir, found, distance, filter)) {
    if (auto* dragable = found.collider->gameObject()->GetComponent<IDragable>())
      if (CharacterAttackHandler* handler = CharacterExtension::GetAttackHandler(attacker))
        handler->Attack(dragable->GetObjector(), affected, found.point, hit, AttackElement::none, 0);
    return found.point;
  }
  // A miss at distance 2 with growth 0.5 returns the point at 2.5, and the next call casts that
  // far.
  distance += growth;
  return origin + distance * dir;
}
