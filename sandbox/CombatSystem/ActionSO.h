#pragma once
// The base of the attack routines: what selection reads (priority, chance, range, cooldown,
// hits) and the start, end and cancel steps shared by every routine. Copied per character.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/tasks/Tasks.h"
#include "sandbox/CombatSystem/ComboHit.h"

class DynamicObject;

class ActionSO : public engine::DataAsset, public std::enable_shared_from_this<ActionSO> {
 public:
  int32_t id = 1;
  bool isActivating = false;
  int32_t priority = 0;
  float rateAttack = 100;
  float range = 5;
  float coolDownTime = 0;
  // Shared records: a copy gets a new list of the same records.
  std::vector<std::shared_ptr<const ComboHit>> hits;
  std::function<void()> endAction;
  float timerCoolDown = 0;
  engine::RoutineHandle c;
  // The holder copy this routine belongs to (set when the holder copies it).
  class ActionHolderSO* holder = nullptr;

  virtual std::shared_ptr<ActionSO> InitNew(DynamicObject* c);
  virtual void Clone(const ActionSO& a);
  virtual bool CanUse() const { return !isActivating; }
  virtual void Action(DynamicObject* o, std::function<void()> endAttackAction);
  virtual float GetRange() const { return range; }
  virtual engine::Routine DoAction(DynamicObject* o);
  virtual void EndAttack(DynamicObject* o);
  virtual void CancelAttack(DynamicObject* o);
};
