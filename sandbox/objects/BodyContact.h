#pragma once
// What the body-part contact rules share: the contact's speed and first point, the plain hit
// one character deals another through a touching part, and the impact effect.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collision.h"
#include "frame/EffectName.h"
#include "sandbox/objects/IStabber.h"

namespace engine {
class SceneObject;
}
class IBody;
class IStabbale;
class Objector;

namespace BodyContact {

// A contact as the part rules read it: the other side's object (null without a collider), the
// length of the relative velocity, and the first contact point (else `fallback`).
struct Touch {
  engine::SceneObject* other = nullptr;
  float speed = 0;
  engine::Vec3 point{0};
};
Touch Read(const engine::Collision& collision, const engine::Vec3& fallback);
// `attacker` deals its attack value to `target` through its attack handler, naming `affected`
// as the struck part: a 100% hit without status effects, no element, no bonus.
void PlainAttack(Objector* attacker, Objector* target, engine::SceneObject* affected, const engine::Vec3& p);
// Two characters' parts touch: touching the other's bounding box is this owner's hit, a contact
// faster than the threshold (a striking limb of an attacker counts 400 more) is the other's hit
// on this part. False when it is neither.
bool Exchange(Objector* owner, engine::SceneObject* self, IBody* body, engine::SceneObject* other, float speed,
              const engine::Vec3& p);
// A pooled effect at `p`, when the scene has an effect pool.
void PlayEffect(EffectName name, const engine::Vec3& p);

// The stab bookkeeping of parts: each blade listed once, weakly held.
void AddStabber(std::vector<InterfaceRef<IStabber>>& list, IStabber* stabber);
void RemoveStabber(std::vector<InterfaceRef<IStabber>>& list, IStabber* stabber);
// `self` goes away (switched off, recalled, destroyed): every blade still stuck in it lets go,
// so none keeps a joint, an ignored pair or a link to it.
void ReleaseStabbers(std::vector<InterfaceRef<IStabber>>& list, IStabbale* self);

}  // namespace BodyContact
