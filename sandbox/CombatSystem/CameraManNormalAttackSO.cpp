/*
 * Runs a boss's burst of projectiles. DoAction remembers the boss in cbo, then repeats aim, shot
 * and wait until KeepsFiring says no, and ends through EndAttack. Shoot and KeepsFiring read cbo
 * afresh, because the boss may be gone after a wait.
 */
#include "sandbox/CombatSystem/CameraManNormalAttackSO.h"

#include "engine/assets/DataReader.h"
#include "engine/core/SceneObject.h"
#include "sandbox/CombatSystem/ProjectileShot.h"
#include "sandbox/items/Projectile.h"
#include "sandbox/objects/CameramanBossObjector.h"

// The copy's cbo stays empty until DoAction sets it from the character it runs on.
std::shared_ptr<ActionSO> CameraManNormalAttackSO::InitNew(DynamicObject*) {
  auto a = std::make_shared<CameraManNormalAttackSO>();
  a->projectileID = projectileID;
  a->projectSpeed = projectSpeed;
  a->timeAttack = timeAttack;
  a->fireRate = fireRate;
  a->Clone(*this);
  return a;
}

engine::Routine CameraManNormalAttackSO::DoAction(DynamicObject* o) {
  cbo = dynamic_cast<CameramanBossObjector*>(o);
  o->OnStop(false);
  o->Attack();
  // Only a switch: any value above 0 lets the burst run, and its size does not limit how long.
  if (timeAttack > 0) {
    for (;;) {
      if (CameramanBossObjector* boss = cbo.Get()) boss->UpdatePose();
      Shoot();
      // Asked after the shot, so a burst fires at least once even if the target is already dead,
      // and no wait follows the last shot.
      if (!KeepsFiring()) break;
      co_await engine::WaitSeconds(fireRate);
    }
  }
  EndAttack(o);
}

bool CameraManNormalAttackSO::KeepsFiring() const {
  CameramanBossObjector* boss = cbo.Get();
  if (!boss) return false;
  if (boss->autoShooting) return true;
  // A recalled target is switched off under its container; a deleted one is gone.
  Objector* target = boss->Target();
  return target && !target->isDead && target->gameObject()->activeInHierarchy();
}

void CameraManNormalAttackSO::EndAttack(DynamicObject* o) {
  ActionSO::EndAttack(o);
  // Undoes the OnStop(false) from DoAction, but leaves a dead character as it is.
  if (o && !o->isDead) o->OnStop(true);
}

void CameraManNormalAttackSO::Shoot() {
  CameramanBossObjector* boss = cbo.Get();
  engine::Transform* muzzle = boss ? boss->laserPoint.Get() : nullptr;
  if (!muzzle) return;
  Projectile* p = ProjectileShot::Take(*this, projectileID, muzzle->position(), boss);
  if (!p) return;
  p->transform().SetPosition(muzzle->position());
  // The muzzle's right axis is the firing direction; the same vector turns the projectile and
  // launches it, so both agree.
  engine::Vec3 v = muzzle->right() * projectSpeed;
  p->Rotate(ProjectileShot::Direction(v));
  p->Launch(v);
}

void CameraManNormalAttackSO::Read(CameraManNormalAttackSO& a, const engine::DataReader& r) {
  ReadBase(a, r, true);
  a.projectileID = r.Get<int>("projectileID", a.projectileID);
  if (a.projectileID < 0) r.Error("projectileID", "must not be negative, got " + std::to_string(a.projectileID));
  a.projectSpeed = r.Get<float>("projectSpeed", a.projectSpeed);
  a.timeAttack = r.Get<float>("timeAttack", a.timeAttack);
  a.fireRate = r.Get<float>("fireRate", a.fireRate);
  // A burst waits this long between shots; without a wait it would fire forever in one frame.
  if (a.fireRate <= 0) r.Error("fireRate", "must be above 0 seconds, got " + std::to_string(a.fireRate));
}
