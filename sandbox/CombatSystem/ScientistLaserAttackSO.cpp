/*
 * Fires a bolt at the scientist's current target when the animation calls back. DoAction stores
 * the scientist in `so` for Laser and ends the attack after `timeAttack`, without adding the
 * cooldown to the wait. Muzzle and target are looked up at the callback, so the shot aims at where
 * the target is then.
 */
#include "sandbox/CombatSystem/ScientistLaserAttackSO.h"

#include "engine/assets/DataReader.h"
#include "sandbox/CombatSystem/ProjectileShot.h"
#include "sandbox/items/Projectile.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/ScientistObjector.h"

std::shared_ptr<ActionSO> ScientistLaserAttackSO::InitNew(DynamicObject*) {
  auto a = std::make_shared<ScientistLaserAttackSO>();
  a->attackAnim = attackAnim;
  a->timeAttack = timeAttack;
  a->timeAnim = timeAnim;
  a->laserSpeed = laserSpeed;
  a->Clone(*this);
  return a;
}

engine::Routine ScientistLaserAttackSO::DoAction(DynamicObject* o) {
  so = dynamic_cast<ScientistObjector*>(o);
  o->OnStop(false);
  if (CharacterAnimator* anim = o->Animator()) anim->Attack("atklaser", EventCallback(&ScientistLaserAttackSO::Laser));
  co_await engine::WaitSeconds(timeAttack);
  EndAttack(o);
}

void ScientistLaserAttackSO::Laser() {
  ScientistObjector* scientist = so.Get();
  engine::Transform* muzzle = scientist ? scientist->laserPoint.Get() : nullptr;
  Objector* target = scientist ? scientist->Target() : nullptr;
  if (!muzzle || !target) return;
  Projectile* p = ProjectileShot::Take(*this, kLaserBoltID, muzzle->position(), scientist);
  if (!p) return;
  // Aims 1 unit above the target's position. If that point coincides with the muzzle the direction
  // is zero, and the bolt is launched without speed.
  engine::Vec3 n = ProjectileShot::Direction(target->Position() + engine::Vec3(0, 1, 0) - muzzle->position());
  // Depth is dropped after normalising: an offset of (3, 0, 4) gives x 0.6, so at speed 10 the
  // bolt flies at 6 along x.
  p->Launch(engine::Vec3(n.x * laserSpeed, n.y * laserSpeed, 0));
}

void ScientistLaserAttackSO::Read(ScientistLaserAttackSO& a, const engine::DataReader& r) {
  ReadBase(a, r, true);
  a.attackAnim = r.Get<std::string>("attackAnim", a.attackAnim);
  a.timeAttack = r.Get<float>("timeAttack", a.timeAttack);
  if (a.timeAttack < 0) r.Error("timeAttack", "must not be negative, got " + std::to_string(a.timeAttack));
  a.timeAnim = r.Get<float>("timeAnim", a.timeAnim);
  a.laserSpeed = r.Get<float>("laserSpeed", a.laserSpeed);
}
