/*
 * Drives the hero through charge, beam and release, 0.5 seconds and then 1 second by default. The
 * `isVorsa` flag and the puppet mode live on the hero, not in the routine, so both ways out have
 * to undo them: DoAction calls BeamOff before EndAttack, while CancelAttack calls it itself.
 */
#include "sandbox/CombatSystem/HumanStarvaneVorsaSO.h"

#include "engine/assets/DataReader.h"
#include "sandbox/objects/BrakkaObjector.h"

std::shared_ptr<ActionSO> HumanStarvaneVorsaSO::InitNew(DynamicObject*) {
  auto a = std::make_shared<HumanStarvaneVorsaSO>();
  a->chargeTime = chargeTime;
  a->vorsaTime = vorsaTime;
  a->Clone(*this);
  return a;
}

engine::Routine HumanStarvaneVorsaSO::DoAction(DynamicObject* o) {
  hero = dynamic_cast<BrakkaObjector*>(o);
  o->OnStop(false);
  if (BrakkaObjector* h = hero.Get()) {
    if (engine::Puppet* puppet = h->Puppet()) puppet->SetMode(engine::PuppetMode::Kinematic);
    h->ChargeVorsa();
  }
  co_await engine::WaitSeconds(chargeTime);
  // Fetched again after the wait, since the hero may have gone in the meantime.
  if (BrakkaObjector* h = hero.Get()) {
    h->isVorsa = true;
    h->Vorsa();
  }
  co_await engine::WaitSeconds(vorsaTime);
  BeamOff();
  o->SetIsAttacking(false);
  o->OnStop(true);
  EndAttack(o);
}

void HumanStarvaneVorsaSO::BeamOff() {
  if (BrakkaObjector* h = hero.Get()) {
    h->HideVorsa();
    h->isVorsa = false;
  }
}

void HumanStarvaneVorsaSO::EndAttack(DynamicObject* o) {
  ActionSO::EndAttack(o);
  if (BrakkaObjector* h = hero.Get()) h->RestorePuppetMode();
}

void HumanStarvaneVorsaSO::CancelAttack(DynamicObject* o) {
  ActionSO::CancelAttack(o);
  // A cancel during the charge comes here too, before this run has set `isVorsa`; clearing it then
  // is harmless.
  BeamOff();
  if (BrakkaObjector* h = hero.Get()) h->RestorePuppetMode();
}

void HumanStarvaneVorsaSO::Read(HumanStarvaneVorsaSO& a, const engine::DataReader& r) {
  ReadBase(a, r, false);
  a.chargeTime = r.Get<float>("chargeTime", a.chargeTime);
  if (a.chargeTime < 0) r.Error("chargeTime", "must not be negative, got " + std::to_string(a.chargeTime));
  a.vorsaTime = r.Get<float>("vorsaTime", a.vorsaTime);
  if (a.vorsaTime < 0) r.Error("vorsaTime", "must not be negative, got " + std::to_string(a.vorsaTime));
}
