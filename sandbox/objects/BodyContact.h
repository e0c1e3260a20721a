#pragma once
// What the body-part contact rules share: the contact's speed and first point, the plain hit
// one character deals another through a touching part, and the impact effect.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collision.h"
#include "frame/EffectName.h"

namespace engine {
class SceneObject;
}
class IStabber;
class Objector;

namespace BodyContact {

// Length of the relative velocity.
float Speed(const engine::Collision& collision);
// The first contact point, else `fallback`.
engine::Vec3 Point(const engine::Collision& collision, const engine::Vec3& fallback);
// `attacker` deals its attack value to `target` through its attack handler, naming `affected`
// as the struck part: a 100% hit without status effects, no element, no bonus.
void PlainAttack(Objector* attacker, Objector* target, engine::SceneObject* affected, const engine::Vec3& p);
// A pooled effect at `p`, when the scene has an effect pool.
void PlayEffect(EffectName name, const engine::Vec3& p);

// The stab bookkeeping of parts: each blade listed once.
void AddStabber(std::vector<IStabber*>& list, IStabber* stabber);
void RemoveStabber(std::vector<IStabber*>& list, IStabber* stabber);

}  // namespace BodyContact
