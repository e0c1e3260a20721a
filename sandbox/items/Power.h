#pragma once
// The finger as a power: the second touch control of a play scene. Choosing a power item sets
// it up; what each power does on press, hold and release comes with the powers themselves.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "sandbox/ITouchControl.h"

class ItemData;
class Objector;
class PowerDataSO;

enum class PowerType { Fire = 0, Lightning = 1, Acid = 2 };

class Power : public engine::Component, public ITouchControl {
 public:
  static inline engine::Ref<Power> instance;

  int id = 0;
  engine::Ref<Objector> objector;
  PowerType type = PowerType::Fire;
  engine::LayerMask layerMask;
  engine::Vec3 prevPos{0};
  static constexpr float distanceAction = 1;
  engine::Ref<PowerDataSO> powerData;
  bool isDeactive = true;

  void OnTouch() override {}
  void OnDrag() override {}
  void OnRelease() override {}
  // The chosen item: its entry, and its stats for the attacker fire and acid hit in the name of.
  virtual void SetUp(ItemData* item);
  virtual void Deactive();
  void Active() { isDeactive = false; }

  void Awake() override;
};
