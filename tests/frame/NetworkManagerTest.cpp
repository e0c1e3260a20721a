/*
 * Checks the network ad manager against the simulated ad SDK: the thread its callbacks and reports
 * run on, the gate between interstitials, the reload delays, the refusal of app-open ads and the
 * banner height estimate. Tests select stack 1 when they go through AdsUtility, bring the manager
 * up, and step the clock until its state or an event changes. The gate and the app-open block
 * outlive the ad that set them, so the tests measure time from the moment an ad closed. The banner
 * estimate needs no ad stack and runs on a bare runtime.
 */
#include <cmath>

#include "AdStack.h"
#include "engine/services/Attribution.h"

namespace {

using engine::AdFormat;

struct NetworkStack : AdStack {
  // Runs until the network stack's start delay is over.
  void PastStartDelay() {
    // Includes Start(), so a test calls this in its place, after any Select or format settings.
    Start();
    // A timeout here ends the helper but not the calling test, which goes on with the gate still
    // shut.
    ASSERT_TRUE(RunUntil([&] { return network().doneAdInterval; }, 20));
  }
};

TEST_F(NetworkStack, EveryCallbackIsHandledOnTheMainLoop) {
  Logger();
  Select(1);
  PastStartDelay();
  // Filled without a lock, which is sound as long as the callbacks do run on the main loop, the
  // very thing under test.
  std::vector<std::thread::id> seen;
  On(AdsEventManager::OnInterstitialAdRecordImpression, [&] { seen.push_back(std::this_thread::get_id()); });
  On(AdsEventManager::OnRewardedAdRecordImpression, [&] { seen.push_back(std::this_thread::get_id()); });
  On(AdsEventManager::OnAppOpenAdClosed, [&] { seen.push_back(std::this_thread::get_id()); });
  int closed = 0;
  AdsUtility::ShowInterstitialAds("btn_home", [&] {
    ++closed;
    seen.push_back(std::this_thread::get_id());
  });
  ASSERT_TRUE(RunUntil([&] { return closed == 1; }, 10));
  ASSERT_TRUE(RunUntil([&] { return network().IsRewardedReady(); }, 5));
  int rewarded = 0;
  AdsUtility::ShowRewardedAds("btn_map_home", [&] {
    ++rewarded;
    seen.push_back(std::this_thread::get_id());
  });
  ASSERT_TRUE(RunUntil([&] { return rewarded == 1 && !AdOnScreen(); }, 10));
  // Two from the interstitial, its impression and its follow-up, and two from the rewarded ad, its
  // impression and its reward. No app-open ad is shown, so that handler adds none.
  EXPECT_EQ(seen.size(), 4u);
  for (auto id : seen) EXPECT_EQ(id, mainThread);
  // The reports went out too, with the manager's labels.
  auto paid = Events("ad_paid");
  bool interstitialPaid = false, rewardedPaid = false;
  for (auto& e : paid) {
    auto& p = e["parameters"];
    EXPECT_EQ(p["ad_network"], "AdMob");
    if (p["ad_format"] == "interstitial")
      interstitialPaid = p["position"] == "btn_home" && p["ad_unit"] == "interstitial_ad_unit" &&
                         p["currency"] == settings().ads.currency &&
                         std::abs(p["value"].get<double>() - format(AdFormat::Interstitial).revenue) < 1e-12;
    if (p["ad_format"] == "rewarded")
      rewardedPaid = p["position"] == "btn_map_home" && p["ad_unit"] == "rewarded_ad_unit";
  }
  EXPECT_TRUE(interstitialPaid) << nlohmann::ordered_json(paid).dump();
  EXPECT_TRUE(rewardedPaid);
  ASSERT_EQ(Events("ad_impression_interstitial").size(), 1u);
  EXPECT_EQ(Events("ad_impression_interstitial")[0]["parameters"]["position"], "btn_home");
  EXPECT_EQ(Events("ad_impression_rewarded").size(), 1u);
  // Revenue and impression reports, to analytics and attribution, are sent from the main loop.
  int reports = 0;
  for (auto& r : Records()) {
    std::string name = r["name"];
    // rfind with position 0 is a prefix test, so it takes in the separate impression events of
    // each format.
    if (name != "ad_paid" && name.rfind("ad_impression", 0) != 0 && name != engine::Attribution::kEventName) continue;
    ++reports;
    EXPECT_EQ(r["thread"], "main") << r.dump();
  }
  // Two ads with a payment, an impression and an attribution report each make six. Without this
  // floor the loop could pass with no report to look at.
  EXPECT_GE(reports, 6);
}

TEST_F(NetworkStack, TheInterstitialGateOpensFifteenSecondsInAndThirtyAfterEachAd) {
  Select(1);
  Start();
  const double started = RealNow();
  // With an ad loaded, the refusal that follows can come from the start delay alone.
  ASSERT_TRUE(RunUntil([&] { return network().IsInterstitialLoaded(); }, 5));
  int closed = 0;
  AdsUtility::ShowInterstitialAds("btn_deleteone", [&] { ++closed; });
  EXPECT_EQ(closed, 1) << "held back by the start delay";
  EXPECT_FLOAT_EQ(network().TimeShowAds(), engine::Time::timeSinceLevelLoad());
  ASSERT_TRUE(RunUntil([&] { return RealNow() - started >= 15.1; }, 20));
  AdsUtility::ShowInterstitialAds("btn_deleteone", [&] { ++closed; });
  // Still 1 from the refused request: this ad is on screen and holds its follow-up until it
  // closes.
  EXPECT_EQ(closed, 1);
  ASSERT_TRUE(RunUntil([&] { return closed == 2; }, 10));
  const double closedAt = RealNow();
  struct Step {
    double after;
    bool shown;
  };
  for (Step s : {Step{5, false}, Step{15, false}, Step{31, true}}) {
    SCOPED_TRACE(s.after);
    ASSERT_TRUE(RunUntil([&] { return RealNow() - closedAt >= s.after; }, 40));
    const int before = closed;
    AdsUtility::ShowInterstitialAds("btn_deleteone", [&] { ++closed; });
    // A refused request has run its follow-up by the time the call returns, so the count is one
    // higher; a shown ad leaves it unchanged.
    EXPECT_EQ(closed, s.shown ? before : before + 1);
  }
}

TEST_F(NetworkStack, TheFirstIntervalToEndOpensTheGate) {
  Select(1);
  PastStartDelay();
  const double t0 = RealNow();
  // Two rewarded ads closing at 0 and 20 s.
  for (double at : {0.0, 20.0}) {
    ASSERT_TRUE(RunUntil([&] { return RealNow() - t0 >= at && network().IsRewardedReady(); }, 25));
    int closedAds = 0;
    auto id = AdsEventManager::OnRewardedAdStateChanged.Add([&](bool ready) { closedAds += ready; });
    AdsUtility::ShowRewardedAds("btn_map_home", [] {});
    // Waits until the used ad is off screen and its loaded state is gone, so the next pass can't
    // mistake it for a fresh one.
    ASSERT_TRUE(RunUntil([&] { return !AdOnScreen() && network().rewardedAdsRequestState !=
                                                         AdMobAdsManager::RewardedAdsRequestState::Succeeded; },
                         10));
    // Must come off before the pass ends, because the handler writes to a local of this pass.
    AdsEventManager::OnRewardedAdStateChanged.Remove(id);
  }
  const double secondClosed = RealNow();
  EXPECT_FALSE(network().doneAdInterval);
  ASSERT_TRUE(RunUntil([&] { return network().doneAdInterval; }, 40));
  // The two closings lie about 20 s apart, so the first interval ends about 20 s ahead of the
  // second. A gate that started over with the second ad would open later than this limit.
  EXPECT_LT(RealNow() - secondClosed, 15) << "the first ad's interval opened it, not the second's";
}

TEST_F(NetworkStack, FailedLoadsBackOffTwoToOneHundredTwentyEightAndASuccessStartsAgain) {
  format(AdFormat::Interstitial).loadLatency = 0;
  format(AdFormat::Interstitial).loadFailuresInARow = 8;
  Start();
  std::vector<double> failedAt;
  int last = 0;
  // 400 s in frames of 0.05 s. The seven gaps add up to 254 s and the wait after the eighth
  // failure adds 128, so the ninth load comes at about 382 s.
  for (int i = 0; i < 400 * 20; ++i) {
    t.Frames(1, 0.05f);
    // A rising attempt count marks a failure. The success sets it back to 0, which is not
    // recorded.
    if (network().interstitialRetryAttempt > last) failedAt.push_back(Now());
    last = network().interstitialRetryAttempt;
  }
  ASSERT_EQ(failedAt.size(), 8u);
  const double want[] = {2, 4, 8, 16, 32, 64, 128};
  for (size_t i = 0; i + 1 < failedAt.size(); ++i) EXPECT_NEAR(failedAt[i + 1] - failedAt[i], want[i], 0.11) << i;
  EXPECT_EQ(network().interstitialRetryAttempt, 0) << "the ninth load succeeded";
  EXPECT_TRUE(network().interstitialAd);
}

TEST_F(NetworkStack, AppOpenAdsAreRefusedWhenOldOrRightAfterAFullScreenAdAndHideTheBanner) {
  Select(1);
  network().Init();
  // The banner has to be loaded and visible first, or hiding it behind the ad could not be seen.
  ASSERT_TRUE(RunUntil([&] { return network().appOpenAd != nullptr && network().bannerView &&
                                    network().bannerView->IsVisible() && network().bannerView->IsLoaded(); },
                       5));
  int closed = 0;
  On(AdsEventManager::OnAppOpenAdClosed, [&] { ++closed; });
  EXPECT_TRUE(network().ShowAppOpenAd());
  Frames(2);
  EXPECT_TRUE(network().isShowingAppOpenAds);
  EXPECT_FALSE(network().bannerView->IsVisible());
  ASSERT_TRUE(RunUntil([&] { return closed == 1; }, 10));
  EXPECT_TRUE(network().bannerView->IsVisible());
  ASSERT_TRUE(RunUntil([&] { return network().appOpenAd != nullptr; }, 5));
  engine::Time::SetTimeScale(0);
  Seconds(10);
  EXPECT_FALSE(network().ShowAppOpenAd()) << "the unlock wait runs on game time";
  engine::Time::SetTimeScale(1);
  // Part of the five seconds had already run while the next ad loaded, so this covers what is
  // left.
  Seconds(5);
  EXPECT_EQ(network().blockAppOpenAd, 0);
  network().appOpenAdLoadTime -= std::chrono::hours(2);
  EXPECT_FALSE(network().ShowAppOpenAd());
  Seconds(3);
  EXPECT_FALSE(network().ShowAppOpenAd()) << "stays refused until a new one is loaded";
  // Unlike the mediation manager, this one does not replace an expired ad by itself after a
  // refused show; the load has to be asked for.
  network().LoadAppOpenAd();
  Seconds(1.1f);
  EXPECT_TRUE(network().ShowAppOpenAd());
}

TEST(NetworkBannerEstimate, DependsOnTheScreenHeightInScaledPixels) {
  testing_support::TestRuntime t;
  // The rounded scale picks the height class, but the result is multiplied by the exact dpi/160.
  // For 801 px at 240 dpi, 801/2 is 400.5, just over 400, so the class is 50 and the result 50 *
  // 1.5 = 75. For 1441 px at 400 dpi, 720.5 gives class 90 and 90 * 2.5 = 225. The limits 400 and
  // 720 belong to the lower class.
  struct Case {
    int height;
    float dpi, want;
  };
  // dpi 240 rounds to scale 2 (1.5 goes to the even neighbour), dpi 400 to 2 as well.
  const Case cases[] = {{320, 160, 32}, {400, 160, 32}, {401, 160, 50}, {720, 160, 50}, {721, 160, 90},
                        {800, 240, 48}, {801, 240, 75}, {1441, 240, 135}, {1441, 400, 225}};
  for (const Case& c : cases) {
    engine::Screen::Set(1920, c.height, c.dpi);
    EXPECT_FLOAT_EQ(AdMobAdsManager::GetBannerHeight(), c.want) << c.height << " px at " << c.dpi << " dpi";
  }
}

}  // namespace
