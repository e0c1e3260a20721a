/*
 * Holds the one live controller and drives the time scale, attack-all, the ad cover and the review
 * request. Slow motion sets the time scale at once, while pausing eases it in a coroutine; both
 * first stop a running easing, so two writers never compete. The review request is a second
 * coroutine that waits for two callbacks in turn, first the flow, then its launch.
 */
#include "sandbox/GameController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "frame/Loader.h"
#include "frame/ads/AdsEventManager.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/SandboxSingleton.h"
#include "sandbox/objects/DynamicObject.h"

void GameController::Awake() {
  // A second controller stops here, before subscribing, and remembers it so that OnDestroy leaves
  // the first one's instance and subscriptions alone.
  if (!ClaimInstance(instance, this)) {
    duplicate_ = true;
    return;
  }
  engine::Application::SetTargetFrameRate(60);
  AdsEventManager::OnAppOpenAdReadyToShow.Add([this] { ActiveFakeLoading(); }, this);
  AdsEventManager::OnAppOpenAdClosed.Add([this] { DeactiveFakeLoading(); }, this);
}

void GameController::OnDestroy() {
  if (duplicate_) return;
  AdsEventManager::OnAppOpenAdReadyToShow.RemoveOwner(this);
  AdsEventManager::OnAppOpenAdClosed.RemoveOwner(this);
  ReleaseInstance(instance, this);
}

void GameController::ActiveFakeLoading() {
  if (Loader* loader = Loader::Instance.Get()) loader->Show();
}

void GameController::DeactiveFakeLoading() {
  if (Loader* loader = Loader::Instance.Get()) loader->Hide();
}

void GameController::StopTimeScaleRoutine() {
  if (timeScaleRoutine_.IsRunning()) StopRoutine(timeScaleRoutine_);
  timeScaleRoutine_ = {};
}

void GameController::TimeScaleToggle(bool active) {
  if (isPausing) return;
  StopTimeScaleRoutine();
  engine::Time::SetTimeScale(active ? 0.5f : 1.0f);
}

void GameController::PauseToggle(bool active) {
  StopTimeScaleRoutine();
  timeScaleRoutine_ = StartRoutine(DoTimeScale(active ? 0.0f : 1.0f));
  // Set at once, while the easing needs about 0.4 s. Slow motion is therefore refused from the
  // start of a pause, and allowed again as soon as the release begins, when it cuts the easing
  // short.
  isPausing = active;
}

engine::Routine GameController::DoTimeScale(float goal) {
  // 20 steps of 0.02 s of real time (counted, so float sums add no 21st); the ease-in factor
  // reaches 1 after 0.2 s, and the routine ends with the exact goal.
  for (int step = 0; step < 20; ++step) {
    float timer = static_cast<float>(step) * 0.02f;
    float scale = engine::Time::timeScale();
    // Each step closes a growing share of the gap that is left. Going from 1 to 0, the factors 0,
    // 0.1, 0.2 and 0.3 give 1, 0.9, 0.72 and 0.504.
    engine::Time::SetTimeScale(scale + (goal - scale) * std::clamp(timer / 0.2f, 0.0f, 1.0f));
    // Real time, because a wait in scaled time would stall as the scale nears 0.
    co_await engine::WaitRealSeconds(0.02f);
  }
  engine::Time::SetTimeScale(goal);
}

void GameController::LeavePlayScene() {
  // Has to come first: an easing still running would overwrite the scale set below.
  StopTimeScaleRoutine();
  engine::Time::SetTimeScale(1);
  isPausing = false;
}

bool GameController::IsPlayScene(const std::string& sceneKey) const {
  return config && config->FindMapByScene(sceneKey) != nullptr;
}

void GameController::AttackAllToggle(bool active) {
  if (ObjectorPooling* pool = ObjectorPooling::instance.Get())
    for (ObjectorParent* op : pool->Containers(TypeObject::human)) {
      if (!op->gameObject()->activeInHierarchy()) continue;
      auto* character = dynamic_cast<DynamicObject*>(op->objector());
      if (character && !character->isDead) character->AutoAttack(active);
    }
  // Recorded even when there is no pool to walk.
  isAttackAll = active;
}

void GameController::RequestReview() { StartRoutine(DoRequestReview()); }

engine::Routine GameController::DoRequestReview() {
  auto& review = engine::Services::Get().storeReview();
  struct Outcome {
    bool done = false;
    std::string error;
    engine::ReviewFlow flow;
  };
  // Shared with the callback, which may arrive after this routine has been stopped and its locals
  // are gone.
  auto request = std::make_shared<Outcome>();
  engine::Log::Info("request start");
  review.RequestFlow([request](engine::ReviewFlow flow, std::string error) {
    request->flow = flow;
    request->error = std::move(error);
    request->done = true;
  });
  co_await engine::WaitUntil([&] { return request->done; });
  if (!request->error.empty()) {
    engine::Log::Error("review  error");
    co_return;
  }
  engine::Log::Info("request done");
  reviewInfo_ = request->flow;
  auto launch = std::make_shared<Outcome>();
  review.LaunchFlow(*reviewInfo_, [launch](std::string error) {
    launch->error = std::move(error);
    launch->done = true;
  });
  co_await engine::WaitUntil([&] { return launch->done; });
  reviewInfo_.reset();
  if (!launch->error.empty()) {
    engine::Log::Error("launch review error");
    co_return;
  }
  if (actionOnRate) {
    // Moved out before the call, so it runs once and may itself set a new actionOnRate. After a
    // failed request or launch the action stays in place.
    auto action = std::move(actionOnRate);
    actionOnRate = nullptr;
    action();
  }
}
