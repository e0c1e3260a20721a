/*
 * Turns a shared holder into a private copy for one character and chooses which routine that
 * character runs. GetListAttackCanUse fills canActions, and CanAction and Action work from that
 * stored list, so it has to be called first with the current distance. Run starts the chosen
 * routine with a callback that leads back to ActionEnd, which clears the busy flag and fires
 * actionEnd once.
 */
#include "sandbox/CombatSystem/ActionHolderSO.h"

#include <algorithm>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/DataReader.h"
#include "engine/core/Random.h"
#include "sandbox/CombatSystem/ActionHolderScientistSO.h"
#include "sandbox/objects/DynamicObject.h"

// The result is a reference to a member that the next call overwrites, and its raw pointers are
// owned by actionList.
const std::vector<ActionSO*>& ActionHolderSO::GetListAttackCanUse(float distance) {
  canActions.clear();
  for (auto& a : actionList)
    if (a && distance <= a->GetRange() && a->CanUse()) canActions.push_back(a.get());
  // Stable, so that among equal priorities the editor's order decides the preferred pick.
  std::stable_sort(canActions.begin(), canActions.end(),
                   [](const ActionSO* x, const ActionSO* y) { return x->priority > y->priority; });
  // Only the top priority group survives: priorities 5, 5 and 3 leave the two 5s, so a lower one
  // gets its turn only when no higher one is usable.
  if (!canActions.empty()) {
    int32_t top = canActions.front()->priority;
    auto lower = std::find_if(canActions.begin(), canActions.end(), [top](const ActionSO* a) { return a->priority != top; });
    canActions.erase(lower, canActions.end());
  }
  return canActions;
}

std::shared_ptr<ActionHolderSO> ActionHolderSO::InitNew(DynamicObject* character) {
  auto h = std::make_shared<ActionHolderSO>();
  h->Clone(*this, character);
  return h;
}

void ActionHolderSO::Clone(const ActionHolderSO& a, DynamicObject* character) {
  // A zero in the source keeps this holder's own value, and the last step of Clone then raises it
  // to the longest reach: with 0 and routines of range 2 and 6, maxRange becomes 6.
  if (a.maxRange != 0) maxRange = a.maxRange;
  actionList.clear();
  o = character;
  for (auto& routine : a.actionList) {
    if (!routine) continue;
    std::shared_ptr<ActionSO> copy = routine->InitNew(character);
    if (!copy) continue;
    // Lets the copy clear this holder's busy flag when it ends or is cancelled.
    copy->holder = this;
    actionList.push_back(std::move(copy));
  }
  CalculateMinRange();
  if (minRangeTarget > maxRange) maxRange = minRangeTarget;
}

// The result is the longest range in the list, not the shortest, and is capped at 1000: ranges 2
// and 6 give 6, while 1500 gives 1000. An empty list gives 1.
void ActionHolderSO::CalculateMinRange() {
  minRangeTarget = 1000;
  if (actionList.empty()) {
    minRangeTarget = 1;
    return;
  }
  float longest = 0;
  for (auto& a : actionList)
    if (a) longest = std::max(longest, a->GetRange());
  if (longest < 1000) minRangeTarget = longest;
}

bool ActionHolderSO::CanAction(Objector* objector) {
  return !canActions.empty() && objector && !objector->isDead && !isActivating;
}

void ActionHolderSO::OnActionEnd(Objector*) {
  isActivating = false;
  // Emptied before the call, so that the callback can store a new actionEnd without having it
  // wiped afterwards.
  auto end = std::move(actionEnd);
  actionEnd = nullptr;
  if (end) end();
}

void ActionHolderSO::ActionEnd(Objector* character) { OnActionEnd(character); }

bool ActionHolderSO::DrawsChance(const ActionSO& first, size_t count) const {
  return count >= 2 && first.rateAttack < 100;
}

ActionSO* ActionHolderSO::Pick(const std::vector<ActionSO*>& list) const {
  ActionSO* a = list.front();
  // The first entry stays when the roll is not above its rate: with a rate of 30, a roll of 30
  // keeps it and 31 draws one of the later entries.
  if (DrawsChance(*a, list.size())) {
    int d = engine::Random::Range(0, 100);
    if (a->rateAttack < static_cast<float>(d))
      a = list[static_cast<size_t>(engine::Random::Range(1, static_cast<int>(list.size())))];
  }
  return a;
}

void ActionHolderSO::Run(ActionSO* a, DynamicObject* c) {
  // The end step may come after this copy was replaced or the character was destroyed.
  a->Action(c, [self = engine::Ref<ActionHolderSO>(this), character = engine::Ref<DynamicObject>(c)] {
    if (ActionHolderSO* h = self.Get()) h->ActionEnd(character.Get());
  });
}

void ActionHolderSO::Action(DynamicObject* c) {
  // Distance and cooldown are not checked again here; the stored list is taken as it is.
  if (canActions.empty()) return;
  Run(Pick(canActions), c);
}

void ActionHolderSO::ActionNoRange(DynamicObject* c) {
  // Starting a routine over a running one would run two bodies of one copy at once.
  if (isActivating) Cancel(c);
  // Takes the routines in list order whatever their range, cooldown or priority, so the preferred
  // pick is simply the first in the list.
  std::vector<ActionSO*> all;
  for (auto& a : actionList)
    if (a) all.push_back(a.get());
  if (all.empty()) return;
  Run(Pick(all), c);
}

void ActionHolderSO::Cancel(DynamicObject* c) {
  if (isActivating) {
    if (selectedAction) {
      selectedAction->CancelAttack(c);
      selectedAction = nullptr;
    } else {
      isActivating = false;
    }
  }
  // CancelAttack drops the routine's end callback, so the holder's end step is run from here, even
  // when nothing was active.
  ActionEnd(c);
  // The routine's own cancel leaves the flag for whoever goes on; a dead body's limbs must no
  // longer strike as attacks.
  if (c && c->isDead) c->SetIsAttacking(false);
}

void ActionHolderSO::ReadBase(ActionHolderSO& h, const engine::DataReader& r) {
  h.maxRange = r.Get<float>("maxRange", h.maxRange);
  if (h.maxRange < 0) r.Error("maxRange", "must not be negative, got " + std::to_string(h.maxRange));
  h.atkSpeedRate = r.Get<float>("atkSpeedRate", h.atkSpeedRate);
  h.actionList = r.Refs<ActionSO>("actionList");
}

void ActionHolderSO::Register(engine::AssetRegistry& registry) {
  registry.RegisterDataType<ActionHolderSO>("ActionHolderSO", &ActionHolderSO::ReadBase);
  // The scientist's holder has no fields of its own, so its reader only passes on to the base's.
  registry.RegisterDataType<ActionHolderScientistSO>(
      "ActionHolderScientistSO", [](ActionHolderScientistSO& h, const engine::DataReader& r) { ReadBase(h, r); });
  ActionSO::Register(registry);
}
