#pragma once
// The game's global state: the configuration and the layers, materials and colours many parts
// read, and the switches for slow motion, the eased pause, attack-all and the in-app review.
// Created with the first scene that holds it; survives scene loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/services/StoreReview.h"
#include "engine/tasks/Tasks.h"
#include "sandbox/GameData/ConfigSO.h"

class GameController : public engine::Component {
 public:
  static inline engine::Ref<GameController> instance;

  std::shared_ptr<ConfigSO> config;
  float dragMovementSpeed = 5;
  int targetLayer = 0;         // layer mask
  int projectileHitLayer = 0;  // layer mask
  int bodyPartLayer = 0;       // layer mask
  // Where a dead human's parts go: a layer the living characters' boxes pass through, so a
  // corpse is something to stumble over, not a wall; negative keeps them where they are.
  int corpseLayer = -1;
  std::shared_ptr<engine::Material> dissolverMatTemp;
  std::shared_ptr<engine::Material> outlineMatTemp;
  engine::Color outlineColor{0.2f, 0.95f, 1.0f, 1.0f};
  std::vector<std::shared_ptr<engine::Sprite>> flags;  // by team value
  bool isUsingNative = false;
  bool isPausing = false;
  bool isAttackAll = false;
  std::function<void()> actionOnRate;

  // Slow motion on or off; while paused the time scale is left alone.
  void TimeScaleToggle(bool active);
  // The eased pause on or off; a running easing is replaced.
  void PauseToggle(bool active);
  void AttackAllToggle(bool active);
  void RequestReview();
  // The app-open ad cover.
  void ActiveFakeLoading();
  void DeactiveFakeLoading();
  // Every way out of a play scene runs this first: the easing stops, the time scale goes back
  // to 1 and the pause ends.
  void LeavePlayScene();
  // Whether `sceneKey` is one of the configuration's maps.
  bool IsPlayScene(const std::string& sceneKey) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine DoTimeScale(float goal);
  engine::Routine DoRequestReview();
  void StopTimeScaleRoutine();

  engine::RoutineHandle timeScaleRoutine_;
  std::optional<engine::ReviewFlow> reviewInfo_;
  bool duplicate_ = false;
};
