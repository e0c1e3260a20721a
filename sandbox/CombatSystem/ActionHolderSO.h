#pragma once
// A character's attack routines and how it picks one: candidates by distance, priority and
// chance; a private copy per character holds the busy flags and cooldowns.
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Object.h"
#include "sandbox/CombatSystem/ActionSO.h"

class DynamicObject;
class Objector;

class ActionHolderSO : public engine::DataAsset {
 public:
  std::vector<std::shared_ptr<ActionSO>> actionList;
  float maxRange = 0;
  float atkSpeedRate = 1;  // not read
  float minRangeTarget = 2;
  bool isActivating = false;
  std::vector<ActionSO*> canActions;
  ActionSO* selectedAction = nullptr;
  engine::Ref<Objector> o;
  std::function<void()> actionEnd;

  virtual ~ActionHolderSO() = default;
  virtual const std::vector<ActionSO*>& GetListAttackCanUse(float distance);
  virtual std::shared_ptr<ActionHolderSO> InitNew(DynamicObject* o);
  virtual void Clone(const ActionHolderSO& a, DynamicObject* o);
  virtual void CalculateMinRange();
  virtual bool CanAction(Objector* objector);
  virtual void OnActionEnd(Objector* o);
  virtual void ActionEnd(Objector* o);
  virtual void ActionNoRange(DynamicObject* c);
  virtual void Action(DynamicObject* c);
  virtual void Cancel(DynamicObject* c);
};
