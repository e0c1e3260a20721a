/*
 * Takes the application from the loading scene to the home scene in detached coroutines. Start
 * launches SetUp, which after a short delay starts Load and then the text animation. Load drives
 * the bar, waits for the ads and passes the scene handle to HandOver. The ad callback reports to
 * Load through isShowedOpenAd, while canToken reaches only the text animation.
 */
#include "frame/GameLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Prefs.h"
#include "frame/GameUtility.h"
#include "frame/ads/AdsEventManager.h"
#include "frame/ads/AdsUtility.h"
#include "frame/ads/AdvertyManager.h"
#include "frame/ads/MAXAdsManager.h"
#include "frame/telemetry/FirebaseManager.h"

namespace Zeph {

using engine::Clock;
using engine::Log;
using engine::Time;

void GameLoader::Start() { SetUp().Forget(); }

void GameLoader::OnDisable() {
  // hasToken_ becomes true only once SetUp is past its initial delay; before that no animation
  // exists to cancel.
  if (hasToken_) canToken.Cancel();
}

void GameLoader::OnDestroy() {
  if (hasToken_) canToken.Cancel();
  hasToken_ = false;
}

void GameLoader::SetFill(float v) {
  if (progressImg) progressImg->SetFillAmount(v);
}

engine::Task<> GameLoader::PlayNow() {
  // PlayNow does not reset the flag, so a second call returns at once, even after the first has
  // finished.
  if (isLoggingIn) co_return;
  isLoggingIn = true;
  co_await engine::Yield();
  isLoggedIn = true;
}

engine::Task<> GameLoader::SetUp() {
  co_await engine::Delay(300);
  engine::Application::SetTargetFrameRate(60);
  Load().Forget();
  // The source must be in place before Interface takes its token from it.
  canToken = engine::CancellationSource();
  hasToken_ = true;
  MAXAdsManager::Instance()->Initialize();
  AdsUtility::SetPlace("loading_scene");
  Interface(canToken.Token()).Forget();
}

engine::Task<> GameLoader::Interface(engine::CancellationToken token) {
  // The dots grow to three and shrink again: six steps of 150 ms make a cycle of 0.9 seconds.
  static const char* const kDots[] = {"", ".", "..", "...", "..", "."};
  // The component's state is checked only between cycles; within a cycle the token passed to the
  // delay ends the animation.
  while (isActiveAndEnabled()) {
    for (const char* dots : kDots) {
      if (text) text->SetText(loadingText + dots);
      co_await engine::Delay(150, Clock::Game, token);
    }
  }
}

engine::Task<> GameLoader::Load() {
  engine::CollectGarbage();
  co_await engine::Delay(500);

  // Owned by this loader: the subscription ends with it.
  auto subscription = AdsEventManager::OnAppOpenAdReadyToShow.Add([this] { SetShowedOpenAd(); }, this);

  bool firstTimeOpen = false;
  bool canShowOpenAd = false;
  if (engine::Prefs::GetInt("FirstTimeOpen", 0) != 0) {
    canShowOpenAd = true;
    Log::Info("call show open ads");
    AdsUtility::ShowAppOpenAds();
  } else {
    // The flag is set before the home scene starts loading, not after it has succeeded.
    engine::Prefs::SetInt("FirstTimeOpen", 1);
    Log::Info("First Open");
    firstTimeOpen = true;
    canShowOpenAd = false;
  }

  loadProgress_ = 0;
  const float from = 0;
  // Start of the ten-second limit applied near the end, so time spent on the bar counts against
  // it: after 4 seconds of loading and filling, about 6 remain.
  const float waitingTime = Time::timeSinceLevelLoad();
  // The final false holds activation back until SetAllowSceneActivation(true) below, so a finished
  // scene still waits for the bar and the ads.
  auto handle = engine::Runtime::Current().scenes().LoadAsync(GameUtility::HOME_SCENE, 100, false);
  SetFill(0);

  // Logs the error and drops the subscription itself, so a caller only has to return.
  auto failed = [&] {
    if (!handle.Failed()) return false;
    Log::Error("GameLoader: cannot load '", GameUtility::HOME_SCENE, "': ", handle.Error());
    AdsEventManager::OnAppOpenAdReadyToShow.Remove(subscription);
    return true;
  };

  // Phase 1: the first half of the bar follows the load, unseen.
  while (handle.PercentComplete() < 0.9f) {
    if (failed()) co_return;
    // A load at 0.8 gives 0.4. If the handle is already at 0.9 or more, this loop is skipped and
    // phase 2 starts from 0.
    loadProgress_ = from + 0.5f * handle.PercentComplete();
    co_await engine::DelayFrame(1);
  }
  // The load may have failed after the last check inside the loop.
  if (failed()) co_return;
  auto askForOpenAd = [&] {
    // Asked again on each pass of phases 2 and 3 until the ready callback sets isShowedOpenAd.
    if (canShowOpenAd && !isShowedOpenAd) AdsUtility::ShowAppOpenAds();
  };
  // Phase 2: once per frame, by the physics step length.
  while (loadProgress_ <= 0.95f) {
    // With a physics step of 0.02 s each frame adds 0.004, so going from 0.45 to 0.95 takes about
    // 125 frames.
    loadProgress_ += Time::fixedDeltaTime() / 5.0f;
    SetFill(loadProgress_);
    askForOpenAd();
    co_await engine::DelayFrame(1);
  }
  // Phase 3: once per physics step.
  while (loadProgress_ <= 1.0f) {
    // Half the rate of phase 2: a step of 0.02 s adds 0.002, so the last 0.05 takes about 25
    // steps, or half a second.
    loadProgress_ += Time::fixedDeltaTime() / 10.0f;
    SetFill(loadProgress_);
    askForOpenAd();
    co_await engine::Yield(engine::Phase::AfterFixedStep);
  }

  // An ad whose SDK never reports it hidden must not keep the game from starting.
  const float adGiveUpAt = Time::realtimeSinceStartup() + kAppOpenAdWaitSeconds;
  while (MAXAdsManager::Instance()->IsShowingAppOpenAds()) {
    // Real time keeps running even when game time is paused or scaled.
    if (Time::realtimeSinceStartup() >= adGiveUpAt) {
      Log::Warning("GameLoader: the app-open ad did not close in time; going on");
      break;
    }
    co_await engine::DelayFrame(1);
  }
  Log::Info("Openadd wait");
  AdsEventManager::OnAppOpenAdReadyToShow.Remove(subscription);

  if (firstTimeOpen) {
    float timerInitAds = timeWaitAdsInit;
    // The ads may never report; a first launch must still reach the game.
    const float giveUpAt = Time::realtimeSinceStartup() + timeWaitAdsInit + kAdsInitGraceSeconds;
    // Both conditions must hold, so ads that are ready early do not shorten the wait. With the
    // default values it lasts about 5 seconds at least and 15 at most.
    while (!(timerInitAds <= 0 && AdsUtility::Initialized())) {
      if (Time::realtimeSinceStartup() >= giveUpAt) {
        Log::Warning("GameLoader: ads did not report initialised in time; going on without them");
        break;
      }
      timerInitAds -= Time::deltaTime();
      co_await engine::DelayFrame(1);
    }
  } else {
    while (!isShowedOpenAd && Time::timeSinceLevelLoad() - waitingTime < 10.0f) {
      AdsUtility::ShowAppOpenAds();
      co_await engine::DelayFrame(1);
    }
  }

  co_await engine::Delay(400);
  handle.SetAllowSceneActivation(true);
  // The activation unloads this loader's scene, and this task with it: the hand-over is a task
  // of its own.
  HandOver(std::move(handle)).Forget();
}

engine::Task<> GameLoader::HandOver(engine::SceneLoadHandle handle) {
  co_await engine::WaitDone(handle);
  if (handle.Failed()) {
    Log::Error("GameLoader: activating '", GameUtility::HOME_SCENE, "' failed: ", handle.Error());
    co_return;
  }
  Log::Info("active scene");
  AdsUtility::SetBannerVisibility(false);
  if (FirebaseManager::instance) FirebaseManager::instance->LogEvent("Open_Game");
  AdvertyManager::Instance()->UpdateMainCamera();
}

}  // namespace Zeph
