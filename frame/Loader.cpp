/*
 * Runs one overlay from three independent flags: a scene load, a cover and a timed bar. Refresh
 * derives the overlay's visibility from them, so a method that changes a flag has to call it
 * afterwards. Both scene loads start with activation held back, run a bar driven by time and not
 * by loaded data, then let the scene activate and run the callback. Every exit after loading_ is
 * set must clear it, or later loads are refused and the overlay stays up.
 */
#include "frame/Loader.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "frame/ads/AdvertyManager.h"
#include "sandbox/PlayController.h"

using engine::Log;
using engine::Time;

void Loader::Start() {
  // A second loader removes itself before registering, so the first one keeps its flags and any
  // load in progress.
  if (Instance && Instance.Get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  Refresh();
}

void Loader::SetFill(float v) {
  if (loadImg) loadImg->SetFillAmount(engine::Math::Clamp01(v));
}

void Loader::Refresh() { gameObject()->SetActive(loading_ || covering_ || filling_); }

void Loader::Show() {
  covering_ = true;
  Refresh();
}

void Loader::Hide() {
  covering_ = false;
  Refresh();
}

engine::Task<> Loader::LoadScene(std::string name, std::function<void()> ac) {
  if (loading_) {
    Log::Warning("Loader: a scene load is running; ignoring the request for '", name, "'");
    co_return;
  }
  engine::CollectGarbage();
  auto handle = engine::Runtime::Current().scenes().LoadAsync(name, 100, false);
  loading_ = true;
  SetFill(0);
  Refresh();

  // Shared by the failure exits and the normal end, so none of them can leave loading_ set.
  auto finish = [this] {
    loading_ = false;
    Refresh();
  };
  while (handle.PercentComplete() < 1.0f && !handle.Failed()) {
    co_await engine::DelayFrame(1);
  }
  if (handle.Failed()) {
    Log::Error("Loader: cannot load scene '", name, "': ", handle.Error());
    finish();
    co_return;
  }
  // The data is already loaded here; the bar just fills over half a second. Doubling the timer
  // maps 0 to 0.5 onto 0 to 1, so 0.25 s shows half a bar.
  for (float timer = 0; timer < 0.5f;) {
    SetFill(2 * timer);
    timer += Time::deltaTime();
    co_await engine::DelayFrame(1);
  }
  handle.SetAllowSceneActivation(true);
  co_await engine::WaitDone(handle);
  if (handle.Failed()) {
    Log::Error("Loader: activating scene '", name, "' failed: ", handle.Error());
    finish();
    co_return;
  }
  co_await engine::Delay(300);
  // Both callbacks run while loading_ is still true, so a scene load requested from inside them is
  // refused.
  if (ac) ac();
  onLoadComplete.Raise();
  finish();
  AdvertyManager::Instance()->UpdateMainCamera();
}

// Differs from LoadScene at the end too: onLoadComplete is not raised, so only `ac` learns that
// the level is ready.
engine::Task<> Loader::LoadSceneLevel(std::string name, std::function<void()> ac) {
  if (loading_) {
    Log::Warning("Loader: a scene load is running; ignoring the request for '", name, "'");
    co_return;
  }
  engine::CollectGarbage();
  loading_ = true;
  Refresh();
  auto handle = engine::Runtime::Current().scenes().LoadAsync(name, 100, false);
  SetFill(0);
  for (float timer = 0; timer < 1.0f;) {
    SetFill(timer);
    timer += Time::deltaTime();
    co_await engine::DelayFrame(1);
  }
  if (handle.Failed()) {
    Log::Error("Loader: cannot load scene '", name, "': ", handle.Error());
    loading_ = false;
    Refresh();
    co_return;
  }
  handle.SetAllowSceneActivation(true);
  co_await engine::WaitDone(handle);
  // A play scene is ready once its play controller exists; a scene without one (a mistake in
  // its content) must not leave the overlay up for good.
  for (double waited = 0; !PlayController::instance && waited < kPlayControllerWaitSeconds;
       waited += Time::unscaledDeltaTime())
    co_await engine::DelayFrame(1);
  if (!PlayController::instance) Log::Warning("Loader: '", name, "' has no play controller; going on without it");
  co_await engine::Delay(200);
  if (ac) ac();
  loading_ = false;
  Refresh();
}

engine::Task<> Loader::Load(bool done, std::function<void()> action) {
  SetFill(0);
  filling_ = true;
  Refresh();
  for (float timer = 0; timer < 1.0f;) {
    SetFill(timer);
    timer += Time::deltaTime();
    co_await engine::DelayFrame(1);
  }
  // Not a scene load: it never holds off LoadScene. Unfinished, it stays up as a cover
  // that Hide ends.
  filling_ = false;
  // The action runs before the final Refresh, so a Show made inside it counts and the overlay does
  // not blink off in between.
  if (done) {
    if (action) action();
  } else {
    covering_ = true;
  }
  Refresh();
}
