/*
 * Runs a gun attack that lasts over many frames. Attack zeroes the attack clock and raises the
 * attacking flag; from then on Update sweeps a box ahead of the muzzle at the entry's interval and
 * hands each dragable found to Pass, which subclasses fill in. The flag drops when the time is up,
 * on EndAttack or when auto shooting is toggled off, and HideEffect follows.
 */
#include "sandbox/items/GunStream.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "sandbox/IDragable.h"
#include "sandbox/objects/DynamicObject.h"

void GunStream::Attack() {
  // AttackTimeIsUp only adds to this clock, so without the reset a second attack would start with
  // the first one's time already spent.
  timerCheck = 0;
  Weapon::Attack();
  OnAttack();
}

void GunStream::OnAttack() {
  SetIsAttacking(true);
  if (engine::ParticleSystem* ps = muzzlePS.Get()) ps->Play();
}

void GunStream::AutoShootToggle() {
  isAutoShooting = !isAutoShooting;
  if (isAutoShooting) {
    Attack();
    return;
  }
  SetIsAttacking(false);
  HideEffect();
}

void GunStream::EndAttack() {
  if (!IsAttacking()) return;
  SetIsAttacking(false);
  HideEffect();
}

void GunStream::Deactive() {
  EndAttack();
  Weapon::Deactive();
  isAutoShooting = false;
}

engine::Vec3 GunStream::BoxCenter() const {
  const engine::Transform& at = Muzzle();
  return at.position() + offSetX * at.right();
}

void GunStream::Update() {
  if (!IsAttacking()) {
    OnIdle();
    return;
  }
  float now = engine::Time::time();
  if (weaponData && now - timer > weaponData->attackInterval) {
    engine::QueryFilter all;
    all.layerMask = engine::Layers::kAll;
    for (engine::Collider* col : engine::Physics::OverlapBox(BoxCenter(), rect, engine::Quat(1, 0, 0, 0), all))
      if (auto* dragable = col->gameObject()->GetComponent<IDragable>()) Pass(col, dragable);
    // Restarts from this frame, so sweeps missed in a long frame are not made up.
    timer = now;
  }
  if (AttackTimeIsUp()) {
    SetIsAttacking(false);
    HideEffect();
  }
}

bool GunStream::AttackTimeIsUp() {
  timerCheck += engine::Time::deltaTime();
  DynamicObject* holder = owner.Get();
  return holder && !holder->isAutoAttack && weaponData && timerCheck > weaponData->attackTime;
}
