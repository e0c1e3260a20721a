#pragma once
// The base of the attack routines: what selection reads (priority, chance, range, cooldown,
// hits) and the start, end and cancel steps shared by every routine. Copied per character.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Object.h"
#include "engine/tasks/Tasks.h"
#include "sandbox/CombatSystem/ComboHit.h"

namespace engine {
class AssetRegistry;
class DataReader;
}  // namespace engine
class ActionHolderSO;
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
  engine::Ref<ActionHolderSO> holder;

  virtual ~ActionSO() = default;

  virtual std::shared_ptr<ActionSO> InitNew(DynamicObject* c);
  virtual void Clone(const ActionSO& a);
  virtual bool CanUse() const { return !isActivating; }
  virtual void Action(DynamicObject* o, std::function<void()> endAttackAction);
  virtual float GetRange() const { return range; }
  virtual engine::Routine DoAction(DynamicObject* o);
  virtual void EndAttack(DynamicObject* o);
  virtual void CancelAttack(DynamicObject* o);

  // The first hit record, or null (a plain 100% hit) when there is none.
  const ComboHit* FirstHit() const { return hits.empty() ? nullptr : hits.front().get(); }
  // The base's fields, shared by the readers of every routine kind; `needsHit` rejects an empty
  // `hits` for the kinds that strike with their first record.
  static void ReadBase(ActionSO& a, const engine::DataReader& r, bool needsHit);
  // Every routine kind's type tag and reader.
  static void Register(engine::AssetRegistry& registry);

 protected:
  // How long a held weapon's swing lasts, or `fallback` without a weapon.
  static float WeaponAttackTime(DynamicObject* o, float fallback);
  // A hit-event callback that calls `member` on this routine while it still exists.
  template <class T> std::function<void()> EventCallback(void (T::*member)()) {
    return [w = weak_from_this(), member] {
      if (auto self = w.lock()) (static_cast<T*>(self.get())->*member)();
    };
  }

 private:
  // Keeps this routine alive while its body runs on the character.
  engine::Routine Run(DynamicObject* o);
};
