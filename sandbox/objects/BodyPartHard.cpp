#include "sandbox/objects/BodyPartHard.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "frame/GameUtility.h"
#include "sandbox/objects/BodyContact.h"
#include "sandbox/objects/BodyPartInf.h"
#include "sandbox/objects/Objector.h"

void BodyPartHard::ChangeLayer() { gameObject()->SetLayer(kDetachedLayer); }

void BodyPartHard::OnStabberEnter(IStabber* stabber) { BodyContact::AddStabber(stabbers, stabber); }

void BodyPartHard::OnStabberExit(IStabber* stabber) { BodyContact::RemoveStabber(stabbers, stabber); }

engine::RigidBody* BodyPartHard::GetRigidbody() { return GetComponent<engine::RigidBody>(); }

std::vector<engine::Ref<engine::Collider>>* BodyPartHard::GetListCols() {
  return objector ? &objector->colliders : nullptr;
}

void BodyPartHard::OnCollisionEnter(const engine::Collision& collision) {
  engine::Collider* other = collision.collider;
  if (!other) return;
  engine::SceneObject* otherObj = other->gameObject();
  Objector* owner = objector.Get();
  float a = BodyContact::Speed(collision);
  const engine::Vec3 p = BodyContact::Point(collision, transform().position());
  if (otherObj->CompareTag(GameUtility::BODYPART_TAG)) {
    BodyPartInf* part = otherObj->GetComponent<BodyPartInf>();
    if (!part) return;
    Objector* partOwner = part->GetObjector();
    if (!partOwner || partOwner == owner) return;
    if (part->CanTakeDmg() && partOwner->IsAttacking()) a += 400;
    if (otherObj->name == "BoundingBox")
      BodyContact::PlainAttack(owner, partOwner, otherObj, p);
    else if (a > GameUtility::forceThreshHold)
      BodyContact::PlainAttack(partOwner, owner, gameObject(), p);
    else
      return;
  } else {
    if (!owner || a <= GameUtility::forceThreshHold / 3) return;
    owner->ApplyDamage(static_cast<int>(a / GameUtility::forceThreshHold * 10), p);
  }
  BodyContact::PlayEffect(EffectName::MeleeImpact, p);
}
