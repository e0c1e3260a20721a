/*
 * Passes impacts on a hard part to its owner's hit points and keeps the list of blades stuck in
 * it. OnCollisionEnter sends contacts with tagged body parts through BodyContact::Exchange and
 * works out damage itself for everything else. The stabbers list is filled and emptied through
 * BodyContact, and OnDisable releases what is left.
 */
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

void BodyPartHard::OnDisable() { BodyContact::ReleaseStabbers(stabbers, this); }

engine::RigidBody* BodyPartHard::GetRigidbody() { return GetComponent<engine::RigidBody>(); }

std::vector<engine::Ref<engine::Collider>>* BodyPartHard::GetListCols() {
  return objector ? &objector->colliders : nullptr;
}

void BodyPartHard::OnCollisionEnter(const engine::Collision& collision) {
  const auto [otherObj, a, p] = BodyContact::Read(collision, transform().position());
  if (!otherObj) return;
  Objector* owner = objector.Get();
  if (otherObj->CompareTag(GameUtility::BODYPART_TAG)) {
    BodyPartInf* part = otherObj->GetComponent<BodyPartInf>();
    if (!part) return;
    // Contacts between parts of one owner are dropped before Exchange is tried.
    if (part->GetObjector() == owner || !BodyContact::Exchange(owner, gameObject(), part, otherObj, a, p)) return;
  } else {
    // Starts above a third of the threshold, where the damage is 3, and reaches 10 at the full
    // threshold.
    if (!owner || a <= GameUtility::forceThreshHold / 3) return;
    owner->ApplyDamage(static_cast<int>(a / GameUtility::forceThreshHold * 10), p);
  }
  BodyContact::PlayEffect(EffectName::MeleeImpact, p);
}
