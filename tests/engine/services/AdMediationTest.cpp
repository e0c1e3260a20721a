/*
 * Drives the mediation layer through whole ad lifecycles on simulated time and compares the events
 * it raises with an expected sequence. A test starts the SDK, records the events of one format
 * into a shared log, then loads, waits, shows and waits again. The waits matter: readiness and
 * events come as frames advance, not from the load call itself. Settings given through Use force
 * failures or unpaid shows, and must be in place before Start.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ServicesFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AdOverlay.h"

using namespace engine;

namespace {

class AdMediationTest : public ServicesFixture {
 protected:
  AdMediation& med() { return services.mediation(); }
  // The key has to be set before InitializeSdk, which otherwise logs an error and never becomes
  // initialized. The wait of 0.6 seconds outlasts the startup delay, which ends somewhere between
  // 0.4 and 0.6 seconds.
  void Start() {
    med().SetSdkKey(services.settings().mediation.sdkKey);
    med().InitializeSdk();
    Seconds(0.6f);
    ASSERT_TRUE(med().IsInitialized());
  }
  // Every event of a format, as "name:unit" in order.
  std::vector<std::string> log;
  // Call this before the first load or show of interest, since earlier events are not replayed.
  // The handlers share one log, so its order is the order in which the events were raised. The
  // lambdas keep the bare what pointer, which is fine for string literals because these live as
  // long as the program.
  void Record(MediationFormatEvents& e) {
    auto add = [this](const char* what) {
      return [this, what](const std::string& unit, const MediationAdInfo&) { log.push_back(std::string(what) + ":" + unit); };
    };
    e.loaded.Add(add("loaded"));
    e.loadFailed.Add([this](const std::string& unit, const MediationErrorInfo&) { log.push_back("loadFailed:" + unit); });
    e.displayed.Add(add("displayed"));
    e.displayFailed.Add([this](const std::string& unit, const MediationErrorInfo&, const MediationAdInfo&) {
      log.push_back("displayFailed:" + unit);
    });
    e.hidden.Add(add("hidden"));
    e.clicked.Add(add("clicked"));
    e.revenuePaid.Add(add("revenuePaid"));
    e.receivedReward.Add([this](const std::string& unit, const MediationReward&, const MediationAdInfo&) {
      log.push_back("reward:" + unit);
    });
  }
};

TEST_F(AdMediationTest, StartsOnlyWithAKeyAndRaisesItsEventOnTheMainLoop) {
  LogCapture capture;
  // Without a key even a full second of frames does not finish the start, and the later call with
  // a key still works after this refusal.
  med().InitializeSdk();
  Seconds(1);
  EXPECT_FALSE(med().IsInitialized());
  EXPECT_TRUE(capture.Contains("no SDK key", LogLevel::Error));

  std::thread::id raisedOn;
  med().sdkInitialized.Add([&](const MediationSdkConfiguration& c) {
    EXPECT_TRUE(c.isSuccessfullyInitialized);
    raisedOn = std::this_thread::get_id();
  });
  med().SetSdkKey("key");
  med().InitializeSdk();
  Seconds(0.4f);
  EXPECT_FALSE(med().IsInitialized());
  Seconds(0.2f);
  EXPECT_TRUE(med().IsInitialized());
  // raisedOn starts as the id of no thread, so this equality also proves that the handler ran.
  EXPECT_EQ(raisedOn, std::this_thread::get_id());
}

TEST_F(AdMediationTest, InterstitialLoadsShowsPaysAndHides) {
  Start();
  Record(med().interstitial);
  MediationAdInfo paid;
  med().interstitial.revenuePaid.Add([&](const std::string&, const MediationAdInfo& info) { paid = info; });
  const std::string unit = services.settings().mediation.UnitId(AdFormat::Interstitial);
  med().LoadInterstitial(unit);
  med().LoadInterstitial(unit);  // a second load while one is on its way asks for nothing
  EXPECT_FALSE(med().IsInterstitialReady(unit));
  Seconds(1.1f);
  EXPECT_TRUE(med().IsInterstitialReady(unit));
  med().ShowInterstitial(unit, "btn_deleteall");
  EXPECT_FALSE(med().IsInterstitialReady(unit));
  EXPECT_EQ(services.overlay().Placement(), "btn_deleteall");
  Seconds(5.1f);
  // The single "loaded" entry shows that the two load calls above led to one ad. The wait of 5.1
  // seconds covers the whole run of the ad, which hides without a tap.
  EXPECT_EQ(log, (std::vector<std::string>{"loaded:" + unit, "displayed:" + unit, "revenuePaid:" + unit, "hidden:" + unit}));
  EXPECT_EQ(paid.adUnitId, unit);
  EXPECT_EQ(paid.networkName, services.settings().mediation.servingNetwork);
  EXPECT_EQ(paid.placement, "btn_deleteall");
  EXPECT_DOUBLE_EQ(paid.revenue, 0.004);
}

TEST_F(AdMediationTest, FailuresAreReportedAsEvents) {
  ServiceSettings s;
  s.ads.format(AdFormat::Rewarded).loadFailuresInARow = 1;
  s.ads.format(AdFormat::Rewarded).showFailures = 1;
  Use(s);
  Start();
  Record(med().rewarded);
  // This show fails for want of an ad and does not use up the forced show failure, since the last
  // show below still fails by it.
  med().ShowRewardedAd("r");  // nothing loaded
  // loadFailuresInARow is 1, so this load fails and the next one succeeds.
  med().LoadRewardedAd("r");
  Seconds(1.1f);
  med().LoadRewardedAd("r");
  Seconds(1.1f);
  med().ShowRewardedAd("r");  // the forced show failure
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"displayFailed:r", "loadFailed:r", "loaded:r", "displayFailed:r"}));
  // A failed show uses up the loaded ad, so a new load is needed before the next attempt.
  EXPECT_FALSE(med().IsRewardedAdReady("r"));
  EXPECT_FALSE(services.overlay().IsShowingFullScreen());
}

TEST_F(AdMediationTest, RewardedGrantsItsRewardBeforeItHides) {
  Start();
  Record(med().rewarded);
  med().LoadRewardedAd("r");
  Seconds(1.1f);
  med().ShowRewardedAd("r", "btn_map_home");
  Seconds(5.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"loaded:r", "displayed:r", "revenuePaid:r", "reward:r", "hidden:r"}));
}

TEST_F(AdMediationTest, AnAdCanBeShownWithoutPaying) {
  ServiceSettings s;
  // Counts down per show: with 1, the first pass of the loop lacks revenuePaid and the second has
  // it.
  s.ads.format(AdFormat::Interstitial).unpaidShows = 1;
  Use(s);
  Start();
  Record(med().interstitial);
  for (int i = 0; i < 2; ++i) {
    med().LoadInterstitial("i");
    Seconds(1.1f);
    med().ShowInterstitial("i");
    Seconds(5.1f);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"loaded:i", "displayed:i", "hidden:i", "loaded:i", "displayed:i",
                                           "revenuePaid:i", "hidden:i"}));
}

TEST_F(AdMediationTest, BannerKeepsItsParametersAndShowsAtTheTop) {
  Screen::Set(1080, 1920, 480);  // density 3: 360 dp wide
  Start();
  Record(med().banner);
  EXPECT_FLOAT_EQ(med().AdaptiveBannerHeight(), 50.0f);
  // The width argument is in dp and overrides the screen's own 360 dp: 728 is wide enough for the
  // 90 dp banner, while 360 gets 50.
  EXPECT_FLOAT_EQ(med().AdaptiveBannerHeight(728), 90.0f);
  med().CreateBanner("b", BannerPosition::TopCenter);
  med().SetBannerExtraParameter("b", "layout", "adaptive");
  med().SetBannerBackgroundColor("b", Color(0, 0, 0, 0));
  med().ShowBanner("b");
  EXPECT_EQ(med().BannerExtraParameter("b", "layout"), "adaptive");
  EXPECT_FALSE(med().IsBannerShowing("b")) << "not loaded yet";
  Seconds(0.6f);
  EXPECT_TRUE(med().IsBannerShowing("b"));
  // 50 dp at density 3 is 150 pixels.
  EXPECT_FLOAT_EQ(services.overlay().VisibleBannerHeight(), 150.0f);
  Vec4 strip = services.overlay().BannerRect(1080, 1920);
  // Here y grows upwards, so a strip at the top of the screen ends at 1920 and starts at 1770. The
  // tap below at y 1900 therefore lands on it.
  EXPECT_FLOAT_EQ(strip.y + strip.w, 1920.0f);
  EXPECT_TRUE(services.PointerDown({540, 1900}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"loaded:b", "revenuePaid:b", "clicked:b"}));
  med().HideBanner("b");
  EXPECT_FLOAT_EQ(services.overlay().VisibleBannerHeight(), 0.0f);
}

}  // namespace
