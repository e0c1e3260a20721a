/*
 * Moves a weapon between two states: a free body dragged through the body_drag functions, and a
 * kinematic one hanging in a holder's hand. OnDropped reverses what OnClaimed did to the parent,
 * colliders, kinematic flag, ignored pairs and owner. SetUp has to store the WeaponData before a
 * claim; without it the weapon goes to handTrans and no claimed pose is applied.
 */
#include "sandbox/items/Weapon.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/objects/BodyDrag.h"
#include "sandbox/objects/DynamicObject.h"
#include "sandbox/objects/ObjectorParent.h"

int32_t Weapon::TotalDmg() const { return weaponData ? weaponData->stat.atk : 0; }

void Weapon::SetUp(ItemData* item) {
  Objector::SetUp(item);
  // An item of another kind leaves this null: TotalDmg then gives 0, attackName an empty string,
  // and Attack plays nothing.
  weaponData = dynamic_cast<WeaponData*>(item);
}

void Weapon::Attack() {
  if (!weaponData || !weaponData->attackClip) return;
  if (SoundHandler* sound = CacheSoundHanler()) sound->PlaySFX(weaponData->attackClip, 0.8f);
}

// Weapons take no damage from hits.
void Weapon::ApplyDamage(int32_t, const engine::Vec3&) {}

void Weapon::Rotate(const engine::Vec3& direction) {
  // An x of exactly 0 counts as left, so (0, 1, 0) turns the weapon 180 degrees about y.
  currentFace = direction.x > 0 ? 1 : -1;
  transform().SetLocalEulerAngles(currentFace == 1 ? engine::Vec3(0) : engine::Vec3(0, 180, 0));
}

void Weapon::StartDrag() {
  isDragging = true;
  body_drag::Start(rb.Get());
}

void Weapon::EndDrag() {
  if (!isDragging) return;
  isDragging = false;
  body_drag::End(rb.Get());
}

void Weapon::OnDrag(const engine::Vec3& target, const engine::Vec3&) {
  if (!isDragging) return;
  // Keeps the velocity given to the drag point, not the one the weapon has reached.
  cacheVel = body_drag::Step(rb.Get(), target);
}

void Weapon::OnDragPausing(const engine::Vec3& target, const engine::Vec3&) {
  if (!isDragging) return;
  body_drag::StepPausing(rb.Get(), &transform(), target);
}

void Weapon::OnUpdateCacheVel() {
  if (rb) cacheVel = rb->velocity();
}

void Weapon::CacheVel() {
  cacheVel = body_drag::PointVelocity();
  engine::Log::Debug("cache: ", cacheVel.x, ", ", cacheVel.y, ", ", cacheVel.z);
}

ActionEntity* Weapon::GetActionEntity() { return rb ? rb->GetComponent<ActionEntity>() : nullptr; }

void Weapon::OnClaimed(DynamicObject* holder) {
  rb = GetComponent<engine::RigidBody>();
  owner = holder;
  if (rb) {
    // Stopped before the body turns kinematic below, so motion left from a drag or fall does not
    // come along into the hand.
    rb->SetVelocity(engine::Vec3(0));
    rb->SetAngularVelocity(engine::Vec3(0));
  }
  ActiveCollision(false);
  if (rb) rb->SetKinematic(true);
  engine::Transform* hand = nullptr;
  if (holder) hand = weaponData && weaponData->isLeftHand ? holder->leftHandTrans.Get() : holder->handTrans.Get();
  if (hand) transform().SetParent(hand);
  if (weaponData) {
    // Set after the parenting, because the entry's pose is relative to the hand.
    transform().SetLocalPosition(weaponData->claimedPosition);
    transform().SetLocalEulerAngles(weaponData->claimedRotation);
  }
  isUsing = true;
  isAutoShooting = false;
  IgnoreHolder(true);
}

void Weapon::IgnoreHolder(bool ignore) {
  if (!ignore) {
    // Works from the stored pairs and not from the owner, so it still does its job when the holder
    // is gone; a pair with a destroyed side is skipped.
    for (auto& [mine, theirs] : holderPairs_)
      if (mine && theirs) engine::Physics::IgnoreCollision(mine.Get(), theirs.Get(), false);
    holderPairs_.clear();
    return;
  }
  // Earlier pairs are given back first, so a second claim leaves no former holder ignored.
  IgnoreHolder(false);
  DynamicObject* holder = owner.Get();
  if (!holder) return;
  engine::SceneObject* body = holder->op ? holder->op->gameObject() : holder->gameObject();
  auto own = gameObject()->GetComponentsInChildren<engine::Collider>(true);
  for (engine::Collider* theirs : body->GetComponentsInChildren<engine::Collider>(true)) {
    if (theirs->transform().IsChildOf(&transform())) continue;  // the weapon hangs inside the holder
    for (engine::Collider* mine : own) {
      engine::Physics::IgnoreCollision(mine, theirs, true);
      // Each combination is kept for the undo: 2 colliders here against 15 on the body make 30
      // entries.
      holderPairs_.emplace_back(mine, theirs);
    }
  }
}

// Back under its own spawn container rather than the scene root: the pool recalls, deletes and
// clears the map by container, and a weapon left outside it would outlive them.
void Weapon::OnDropped() {
  engine::Transform* home = op ? &op->transform() : nullptr;
  transform().SetParent(home, true);
  ActiveCollision(true);
  if (rb) rb->SetKinematic(false);
  isUsing = false;
  IgnoreHolder(false);
  owner = nullptr;
}

std::string Weapon::attackName() const { return weaponData ? weaponData->attackName : std::string(); }

void Weapon::ActiveCollision(bool enabled) {
  for (auto& c : cols)
    if (c) c->SetEnabled(enabled);
}

void Weapon::Start() { rb = GetComponent<engine::RigidBody>(); }
