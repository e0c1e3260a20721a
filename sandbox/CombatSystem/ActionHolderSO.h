#pragma once
// A character's attack routines and how it picks one: candidates by distance, priority and
// chance; a private copy per character holds the busy flags and cooldowns.
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Object.h"
#include "sandbox/CombatSystem/ActionSO.h"

namespace engine {
class AssetRegistry;
class DataReader;
}  // namespace engine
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

  // The fields every holder kind reads.
  static void ReadBase(ActionHolderSO& h, const engine::DataReader& r);
  // The holder kinds' and the routine kinds' type tags and readers.
  static void Register(engine::AssetRegistry& registry);

 protected:
  // Whether the pick draws the chance roll for this first candidate among `count`.
  virtual bool DrawsChance(const ActionSO& first, size_t count) const;
  // The chosen routine among `list` (not empty): the first, unless the chance roll says otherwise.
  ActionSO* Pick(const std::vector<ActionSO*>& list) const;
  // Starts `a` on `c` with this holder's end step as its end callback.
  void Run(ActionSO* a, DynamicObject* c);
};
