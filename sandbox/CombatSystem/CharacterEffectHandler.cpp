/*
 * Keeps an object's battle effects in two separate forms. Burn and poison are routines: the two
 * damage methods check for death and the running count, raise the count and start a routine, which
 * loops through Tick and lowers the count when it ends. The list is bookkeeping that ApplyEffect
 * fills, FixedUpdate counts down and Clear empties; it starts and stops no routine. Both damage
 * methods call Init first if the object is not yet known, since the routines work on it.
 */
#include "sandbox/CombatSystem/CharacterEffectHandler.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterExtension.h"
#include "sandbox/CombatSystem/DamageCalculator.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/ConfigSO.h"
#include "sandbox/objects/IBurnable.h"
#include "sandbox/objects/Objector.h"

using Data = CharacterEffectHandler::BattleEffectData;

// --- The effect list ---

void CharacterEffectHandler::BattleEffectList::Add(BattleEffectType type, float duration, std::function<void()> onEnded) {
  list->push_back({type, duration, std::move(onEnded)});
}

Data CharacterEffectHandler::BattleEffectList::Get(int index) const {
  if (index < 0 || index >= Count()) return {};
  return (*list)[static_cast<size_t>(index)];
}

void CharacterEffectHandler::BattleEffectList::Set(int index, const Data& data) {
  if (index >= 0 && index < Count()) (*list)[static_cast<size_t>(index)] = data;
}

// Gives a copy, so changing the result leaves the list alone; Set writes a changed record back.
Data CharacterEffectHandler::BattleEffectList::Contains(BattleEffectType type) const {
  for (const Data& d : *list)
    if (d.key == type) return d;
  return {};
}

// Drops the first match without running its onEnded; an unlisted type changes nothing.
void CharacterEffectHandler::BattleEffectList::Remove(BattleEffectType type) {
  auto it = std::find_if(list->begin(), list->end(), [type](const Data& d) { return d.key == type; });
  if (it != list->end()) list->erase(it);
}

// --- The handler ---

void CharacterEffectHandler::Init() {
  // A known object marks the handler as set up. GetEffectHandler calls this on every fetch, and
  // without the early return each fetch would wipe the list.
  if (o) return;
  battleEffects = BattleEffectList();
  o = GetComponent<Objector>();
}

void CharacterEffectHandler::ResetForSpawn() {
  // A stopped routine never reaches the decrement at its end, so the counts must be zeroed by hand
  // or the next life could refuse new burns.
  StopAllRoutines();
  burnCount = 0;
  poisonCount = 0;
  timer = 0;
  battleEffects = BattleEffectList();
}

void CharacterEffectHandler::ApplyBurnDamage(Objector* attacker, engine::SceneObject* affectedObj, float duration,
                                             float interval, int32_t dmg) {
  if (!o) Init();
  if (!o) return;
  // On a dead object the struck part is still set alight below, but no routine starts.
  if (o->isDead) burnCount = 0;
  if (affectedObj)
    if (auto* burnable = affectedObj->GetComponent<IBurnable>()) burnable->Burn();
  // Counts of 0 and 1 let another burn in, a count of 2 refuses it: that is the limit of two at
  // once.
  if (burnCount <= 1 && !o->isDead) {
    // Counted before the first tick runs: that tick may already end the routine.
    ++burnCount;
    StartRoutine(DoBurn(attacker, duration, interval, dmg));
  }
}

void CharacterEffectHandler::ApplyPoisonDamage(Objector* attacker, engine::SceneObject*, float duration, float interval,
                                               int32_t dmg) {
  if (!o) Init();
  if (!o) return;
  if (o->isDead) {
    poisonCount = 0;
    return;
  }
  if (poisonCount > 1) return;
  // Held as a Ref, so the callback can tell whether the object still exists when it runs.
  o->actionOnDead.push_back([target = engine::Ref<Objector>(o.Get())] {
    if (target) target->DisappearPoison();
  });
  GameController* gc = GameController::instance.Get();
  if (gc && gc->config) o->ChangeColor(gc->config->poisonColor);
  ++poisonCount;
  StartRoutine(DoPoison(attacker, duration, interval, dmg));
}

void CharacterEffectHandler::ApplyEffect(BattleEffectType type, float duration, std::function<void()> onEnded) {
  // None is refused because a None record reads as "not found". A repeat does not refresh: Slow
  // for 5 seconds, then Slow for 10, keeps the 5 and the first callback.
  if (type == BattleEffectType::None || !battleEffects.Contains(type).IsNull()) return;
  battleEffects.Add(type, duration, std::move(onEnded));
}

bool CharacterEffectHandler::IsEffectApplied(BattleEffectType type) const {
  return !battleEffects.Contains(type).IsNull();
}

void CharacterEffectHandler::RemoveEffect(BattleEffectType type) { battleEffects.Remove(type); }

void CharacterEffectHandler::Clear() {
  // A callback may apply a new effect: it goes to the list that follows, not this one.
  std::vector<Data> ended = std::move(*battleEffects.list);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly before callbacks
  // can add to it.
  battleEffects.list->clear();
  timer = 0;
  for (Data& d : ended)
    if (d.onEnded) d.onEnded();
}

// Counts down in quarter-second steps, with the timer holding off the steps between. A duration of
// 0.5 goes to 0.25, 0 and -0.25, then stays there.
void CharacterEffectHandler::FixedUpdate() {
  if (timer > 0) {
    timer -= engine::Time::fixedDeltaTime();
    return;
  }
  timer = 0.25f;
  for (Data& d : *battleEffects.list)
    if (d.duration >= 0) d.duration -= 0.25f;
}

// --- Damage over time ---

engine::Routine CharacterEffectHandler::DoBurn(engine::Ref<Objector> attacker, float duringTime, float interval,
                                               int32_t dmg) {
  return DoDamageOverTime(Kind::Burn, std::move(attacker), duringTime, interval, dmg);
}

engine::Routine CharacterEffectHandler::DoPoison(engine::Ref<Objector> attacker, float duringTime, float interval,
                                                 int32_t dmg) {
  return DoDamageOverTime(Kind::Poison, std::move(attacker), duringTime, interval, dmg);
}

// Needs a live object, which the loop checks just before. Damage 20 against resistance 25 hurts
// for 15; resistance 150 would give -10, so it is held at 0. The attacker's hit is passed as null
// and so carries no effects: a tick cannot start another burn or poison.
void CharacterEffectHandler::Tick(Kind kind, Objector* attacker, int32_t dmg) {
  Objector* target = o.Get();
  int32_t resistance = kind == Kind::Burn ? target->stat.fireResistance : target->stat.poisonResistance;
  target->Hurt(std::max(0, DamageCalculator::Resisted(dmg, resistance)), attacker);
  // An attacker removed meanwhile still leaves the fire burning, but deals no hit of its own.
  if (!attacker) return;
  if (CharacterAttackHandler* handler = CharacterExtension::GetAttackHandler(attacker))
    // The plain hit lands on the target itself, so its blood is painted there.
    handler->Attack(target, attacker->gameObject(), target->Position(), nullptr, AttackElement::none, 0);
}

engine::Routine CharacterEffectHandler::DoDamageOverTime(Kind kind, engine::Ref<Objector> attacker, float duringTime,
                                                         float interval, int32_t dmg) {
  float start = engine::Time::timeSinceLevelLoad();
  // The limit is inclusive, but depends on when the waits end: duration 3 with interval 1 ticks
  // near 0, 1 and 2 seconds, and again at 3 only if the waits have not overshot.
  while (o && engine::Time::timeSinceLevelLoad() - start <= duringTime) {
    Tick(kind, attacker.Get(), dmg);
    // The tick itself may have killed or removed the object, so this is checked before waiting
    // again.
    if (!o || o->isDead) break;
    if (engine::Time::timeSinceLevelLoad() - start <= duringTime) co_await engine::WaitSeconds(interval);
  }
  int32_t& count = kind == Kind::Burn ? burnCount : poisonCount;
  // A burn or poison applied after the object died may already have set the count to 0.
  count = std::max(0, count - 1);
}
