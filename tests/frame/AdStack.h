#pragma once
// Both ad stacks over the stand-ins, started the way the game starts them, with helpers to
// watch what the hub and the mediation SDK report and when.
#include <thread>
#include <vector>

#include "AdsFixture.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AdOverlay.h"
#include "frame/ads/AdMobAdsManager.h"
#include "frame/ads/AdsEventManager.h"
#include "frame/ads/AdsPosition.h"
#include "frame/ads/AdsUtility.h"
#include "frame/ads/MAXAdsManager.h"

class AdStack : public AdsFixture {
 protected:
  ~AdStack() override {
    for (auto& undo : unsubscribe_) undo();
  }
  MAXAdsManager& mediation() { return *MAXAdsManager::Instance(); }
  AdMobAdsManager& network() { return *AdMobAdsManager::Instance(); }
  engine::AdMediation& mediationSdk() { return services.mediation(); }
  void Select(int selector) { FirebaseRemoteConfig::values().isUsingAdmob = selector; }
  bool AdOnScreen() { return services.overlay().IsShowingFullScreen(); }

  // Starts the mediation stack (which starts the network stack) and waits for both.
  void Start() {
    mediation().Initialize();
    for (int i = 0; i < 600 && !(mediation().Initialized() && network().Initialized()); ++i) Frames(1);
    ASSERT_TRUE(mediation().Initialized());
    ASSERT_TRUE(network().Initialized());
  }
  // Runs frames until `done` holds (at most `limit` seconds); false if it never did.
  template <class F>
  bool RunUntil(F done, float limit, float dt = 1.0f / 60) {
    for (float s = 0; s < limit; s += dt) {
      if (done()) return true;
      t.Frames(1, dt);
    }
    return done();
  }
  // Calls `f` from the hub event for as long as the test runs.
  template <class E, class F>
  void On(E& event, F f) {
    auto id = event.Add(std::move(f));
    unsubscribe_.push_back([&event, id] { event.Remove(id); });
  }
  double RealNow() const { return engine::Time::realtimeSinceStartup(); }

  std::thread::id mainThread = std::this_thread::get_id();

 private:
  std::vector<std::function<void()>> unsubscribe_;
};
