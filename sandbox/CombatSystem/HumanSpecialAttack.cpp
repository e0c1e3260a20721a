/*
 * Plays a randomly chosen special move with the puppet kinematic, or the weapon's attack when one
 * is held. The overrides of EndAttack and CancelAttack both finish with RestorePuppet, so DoAction
 * does not reset the mode itself. The weapon branch also ends through it, although it leaves the
 * puppet alone on its way in.
 */
#include "sandbox/CombatSystem/HumanSpecialAttack.h"

#include "engine/assets/DataReader.h"
#include "engine/core/Random.h"
#include "sandbox/objects/HumanObjector.h"

std::shared_ptr<ActionSO> HumanSpecialAttack::InitNew(DynamicObject*) {
  auto a = std::make_shared<HumanSpecialAttack>();
  a->atkID = atkID;
  a->timeAttack = timeAttack;
  a->Clone(*this);
  return a;
}

engine::Routine HumanSpecialAttack::DoAction(DynamicObject* o) {
  o->OnStop(false);
  o->SetIsAttacking(true);
  auto* human = dynamic_cast<HumanObjector*>(o);
  if (o->GetWeapon()) {
    o->Attack();
    co_await engine::WaitSeconds(WeaponAttackTime(o, coolDownTime));
  } else {
    if (human)
      if (engine::Puppet* puppet = human->Puppet()) puppet->SetMode(engine::PuppetMode::Kinematic);
    float time = 0;
    if (!atkID.empty()) {
      size_t a = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(atkID.size())));
      if (human) human->Attack(atkID[a]);
      // `timeAttack` may be absent from the data while `atkID` is filled; the wait is then the
      // cooldown alone. With times {1.2, 0.8}, index 1 waits 0.8 seconds plus the cooldown.
      if (a < timeAttack.size()) time = timeAttack[a];
    }
    co_await engine::WaitSeconds(time + coolDownTime);
  }
  o->SetIsAttacking(false);
  EndAttack(o);
}

void HumanSpecialAttack::EndAttack(DynamicObject* o) {
  ActionSO::EndAttack(o);
  RestorePuppet(o);
}

void HumanSpecialAttack::CancelAttack(DynamicObject* o) {
  ActionSO::CancelAttack(o);
  RestorePuppet(o);
}

// Also called for characters that are not human or have no puppet, and then does nothing.
void HumanSpecialAttack::RestorePuppet(DynamicObject* o) {
  auto* human = dynamic_cast<HumanObjector*>(o);
  engine::Puppet* puppet = human ? human->Puppet() : nullptr;
  // The lock's own flag: while the special runs, the puppet's mode says kinematic either way.
  if (puppet) puppet->SetMode(human->isLockDrag ? engine::PuppetMode::Kinematic : engine::PuppetMode::Active);
}

void HumanSpecialAttack::Read(HumanSpecialAttack& a, const engine::DataReader& r) {
  ReadBase(a, r, false);
  a.atkID = r.Get<std::vector<int>>("atkID");
  a.timeAttack = r.Get<std::vector<float>>("timeAttack");
  // Both lists may be left out, but one that is given has to be usable: two moves with one time is
  // an error.
  if (r.Has("atkID") && a.atkID.empty()) r.Error("atkID", "needs at least one attack number");
  if (r.Has("timeAttack") && a.timeAttack.size() != a.atkID.size())
    r.Error("timeAttack", "needs one time per entry of atkID (" + std::to_string(a.atkID.size()) + "), got " +
                              std::to_string(a.timeAttack.size()));
  for (float t : a.timeAttack)
    if (t < 0) r.Error("timeAttack", "times must not be negative, got " + std::to_string(t));
}
