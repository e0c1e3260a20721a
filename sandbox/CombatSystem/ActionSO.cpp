/*
 * Runs one attack routine as a coroutine on the character and keeps its busy flags, cooldown and
 * end callback in step with its holder. Action marks both as busy and starts Run, which waits for
 * the DoAction body of the concrete kind. EndAttack is the normal finish: it sets the cooldown and
 * fires the callback. CancelAttack is the abort and does neither.
 */
#include "sandbox/CombatSystem/ActionSO.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/DataReader.h"
#include "engine/core/Time.h"
#include "sandbox/CombatSystem/ActionHolderSO.h"
#include "sandbox/CombatSystem/CameraManNormalAttackSO.h"
#include "sandbox/CombatSystem/FullAnimObjectorAttack.h"
#include "sandbox/CombatSystem/HumanAttackAnimSO.h"
#include "sandbox/CombatSystem/HumanNormalAttackNameSO.h"
#include "sandbox/CombatSystem/HumanNormalAttackSO.h"
#include "sandbox/CombatSystem/HumanMorvathBeamSO.h"
#include "sandbox/CombatSystem/HumanRangeAttackSO.h"
#include "sandbox/CombatSystem/HumanSpecialAttack.h"
#include "sandbox/CombatSystem/HumanStarvaneVorsaSO.h"
#include "sandbox/CombatSystem/ScientistLaserAttackSO.h"
#include "sandbox/CombatSystem/ScientistNormalAttackSO.h"
#include "sandbox/CombatSystem/SpecialAttackAnimSO.h"
#include "sandbox/CombatSystem/TorvilAttackSO.h"
#include "sandbox/GameData/WeaponData.h"
#include "sandbox/items/Weapon.h"
#include "sandbox/objects/DynamicObject.h"

std::shared_ptr<ActionSO> ActionSO::InitNew(DynamicObject*) {
  auto a = std::make_shared<ActionSO>();
  a->Clone(*this);
  return a;
}

// Copies the settings only. The holder link, the cooldown timer, the busy flag and the end
// callback belong to one character's copy and must not be carried over.
void ActionSO::Clone(const ActionSO& a) {
  priority = a.priority;
  rateAttack = a.rateAttack;
  range = a.range;
  coolDownTime = a.coolDownTime;
  id = a.id;
  hits = a.hits;
}

void ActionSO::Action(DynamicObject* o, std::function<void()> endAttackAction) {
  endAction = std::move(endAttackAction);
  // The flags go up before the routine starts, because a body without a wait reaches its end
  // inside StartRoutine, and flags raised after that would stay on.
  if (ActionHolderSO* h = holder.Get()) {
    h->isActivating = true;
    h->selectedAction = this;
  }
  isActivating = true;
  if (!o) return;
  o->SetIsAttacking(true);
  engine::RoutineHandle started = o->StartRoutine(Run(o));
  // A body without a wait has already ended, and forgotten its handle.
  if (isActivating) c = started;
}

engine::Routine ActionSO::Run(DynamicObject* o) {
  // Holds shared ownership for as long as the body runs, so this routine outlives a holder that
  // drops its list in the middle of an attack. The lock gives null instead of throwing when no
  // shared pointer owns the object.
  auto keep = weak_from_this().lock();
  co_await DoAction(o);
}

engine::Routine ActionSO::DoAction(DynamicObject*) { co_await engine::WaitSeconds(0.1f); }

void ActionSO::EndAttack(DynamicObject* o) {
  c = {};
  // Stores a point in time, not a remaining duration: ending at 12 with a cooldown of 3 gives 15.
  timerCoolDown = engine::Time::time() + coolDownTime;
  if (ActionHolderSO* h = holder.Get()) h->isActivating = false;
  isActivating = false;
  // The flags are already down and the member is emptied before the call, so the callback finds
  // this routine idle and runs once. The character's attacking flag drops only after it.
  auto end = std::move(endAction);
  endAction = nullptr;
  if (end) end();
  if (o) o->SetIsAttacking(false);
}

// Stops the coroutine without touching the cooldown timer and throws the end callback away, so a
// caller that needs the end step must run it itself, as the holder's Cancel does. The character's
// attacking flag is left as it was.
void ActionSO::CancelAttack(DynamicObject* o) {
  if (c.IsRunning() && o) o->StopRoutine(c);
  c = {};
  if (ActionHolderSO* h = holder.Get()) h->isActivating = false;
  endAction = nullptr;
  isActivating = false;
}

// The fallback covers a missing character, empty hands and a weapon without data.
float ActionSO::WeaponAttackTime(DynamicObject* o, float fallback) {
  Weapon* w = o ? o->GetWeapon() : nullptr;
  if (!w) return fallback;
  return w->weaponData ? w->weaponData->attackTime : fallback;
}

// Each number falls back to the value the object already has, so a kind can set its own defaults
// before this runs.
void ActionSO::ReadBase(ActionSO& a, const engine::DataReader& r, bool needsHit) {
  a.id = r.Get<int>("id", a.id);
  a.priority = r.Get<int>("priority", a.priority);
  a.rateAttack = r.Get<float>("rateAttack", a.rateAttack);
  // The holder's pick compares this with a roll that starts at 0 and is bounded by 100, hence the
  // limits.
  if (a.rateAttack < 0 || a.rateAttack > 100)
    r.Error("rateAttack", "must be a percentage from 0 to 100, got " + std::to_string(a.rateAttack));
  a.range = r.Get<float>("range", a.range);
  if (a.range < 0) r.Error("range", "must not be negative, got " + std::to_string(a.range));
  a.coolDownTime = r.Get<float>("coolDownTime", a.coolDownTime);
  if (a.coolDownTime < 0) r.Error("coolDownTime", "must not be negative, got " + std::to_string(a.coolDownTime));
  // Cleared first so that reading replaces the hits instead of adding to them. A missing list is
  // accepted here, and only a kind that passes needsHit reports it as an error below.
  a.hits.clear();
  if (r.Has("hits"))
    for (auto& h : r.Refs<ComboHit>("hits")) a.hits.push_back(std::move(h));
  if (needsHit && a.hits.empty()) r.Error("hits", "needs at least one hit record: the strike deals the first");
}

// Each kind brings its own Read under a tag equal to its type name. The holder's Register calls
// this, so a new routine kind only has to be added here to be loadable.
void ActionSO::Register(engine::AssetRegistry& registry) {
  registry.RegisterDataType<FullAnimObjectorAttack>("FullAnimObjectorAttack", &FullAnimObjectorAttack::Read);
  registry.RegisterDataType<HumanAttackAnimSO>("HumanAttackAnimSO", &HumanAttackAnimSO::Read);
  registry.RegisterDataType<HumanNormalAttackNameSO>("HumanNormalAttackNameSO", &HumanNormalAttackNameSO::Read);
  registry.RegisterDataType<HumanNormalAttackSO>("HumanNormalAttackSO", &HumanNormalAttackSO::Read);
  registry.RegisterDataType<HumanSpecialAttack>("HumanSpecialAttack", &HumanSpecialAttack::Read);
  registry.RegisterDataType<ScientistNormalAttackSO>("ScientistNormalAttackSO", &ScientistNormalAttackSO::Read);
  registry.RegisterDataType<SpecialAttackAnimSO>("SpecialAttackAnimSO", &SpecialAttackAnimSO::Read);
  registry.RegisterDataType<TorvilAttackSO>("TorvilAttackSO", &TorvilAttackSO::Read);
  registry.RegisterDataType<CameraManNormalAttackSO>("CameraManNormalAttackSO", &CameraManNormalAttackSO::Read);
  registry.RegisterDataType<HumanRangeAttackSO>("HumanRangeAttackSO", &HumanRangeAttackSO::Read);
  registry.RegisterDataType<ScientistLaserAttackSO>("ScientistLaserAttackSO", &ScientistLaserAttackSO::Read);
  registry.RegisterDataType<HumanStarvaneVorsaSO>("HumanStarvaneVorsaSO", &HumanStarvaneVorsaSO::Read);
  registry.RegisterDataType<HumanMorvathBeamSO>("HumanMorvathBeamSO", &HumanMorvathBeamSO::Read);
}
