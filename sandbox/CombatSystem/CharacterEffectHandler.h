#pragma once
// The battle effects on one object: the burn and poison routines that hurt it over time (at most
// two of each at once) and the list of effects applied to it, counted down every physics step.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Tasks.h"
#include "sandbox/CombatSystem/BattleEffectType.h"

namespace engine {
class SceneObject;
}
class Objector;

class CharacterEffectHandler : public engine::Component {
 public:
  struct BattleEffectData {
    BattleEffectType key = BattleEffectType::None;
    float duration = 0;  // seconds left
    std::function<void()> onEnded;
    // An empty record stands for "not found".
    bool IsNull() const { return key == BattleEffectType::None; }
  };

  class BattleEffectList {
   public:
    std::shared_ptr<std::vector<BattleEffectData>> list = std::make_shared<std::vector<BattleEffectData>>();

    BattleEffectList() = default;
    // Works on `storage` itself, shared with whoever else holds it.
    explicit BattleEffectList(std::shared_ptr<std::vector<BattleEffectData>> storage)
        : list(storage ? std::move(storage) : std::make_shared<std::vector<BattleEffectData>>()) {}

    void Add(BattleEffectType type, float duration, std::function<void()> onEnded);
    // Out of range gives an empty record.
    BattleEffectData Get(int index) const;
    void Set(int index, const BattleEffectData& data);
    int Count() const { return static_cast<int>(list->size()); }
    // The first entry with that key, or an empty record.
    BattleEffectData Contains(BattleEffectType type) const;
    BattleEffectData Get(BattleEffectType type) const { return Contains(type); }
    void Remove(BattleEffectType type);
  };

  BattleEffectList battleEffects;
  engine::Ref<Objector> o;
  float timer = 0;
  int32_t burnCount = 0;
  int32_t poisonCount = 0;

  Objector* GetObjector() const { return o.Get(); }
  // What the state dump shows: a burn or poison routine is running on the object now.
  bool IsBurning() const { return burnCount > 0; }
  bool IsPoisoned() const { return poisonCount > 0; }

  void Init();
  // `dmg` per tick before fire resistance, every `interval` seconds while at most `duration`
  // have passed; the first tick lands at once. Also sets the struck part alight.
  void ApplyBurnDamage(Objector* attacker, engine::SceneObject* affectedObj, float duration, float interval, int32_t dmg);
  // The same with poison resistance; tints the object and dissolves it when it dies.
  void ApplyPoisonDamage(Objector* attacker, engine::SceneObject* affectedObj, float duration, float interval,
                         int32_t dmg);
  // Records the effect once; an effect already listed is left as it is.
  void ApplyEffect(BattleEffectType type, float duration, std::function<void()> onEnded);
  bool IsEffectApplied(BattleEffectType type) const;
  void RemoveEffect(BattleEffectType type);
  // Runs every recorded effect's end callback, then empties the list.
  void Clear();
  // A fresh spawn starts without effects: routines stopped, counters at 0, list empty. The
  // callbacks of the old life's effects do not run.
  void ResetForSpawn();

  void FixedUpdate() override;

 private:
  enum class Kind { Burn, Poison };
  engine::Routine DoBurn(engine::Ref<Objector> attacker, float duringTime, float interval, int32_t dmg);
  engine::Routine DoPoison(engine::Ref<Objector> attacker, float duringTime, float interval, int32_t dmg);
  engine::Routine DoDamageOverTime(Kind kind, engine::Ref<Objector> attacker, float duringTime, float interval,
                                   int32_t dmg);
  // One tick: the resisted damage through Hurt, then one plain hit from the attacker.
  void Tick(Kind kind, Objector* attacker, int32_t dmg);
};
