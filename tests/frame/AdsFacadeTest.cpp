/*
 * Calls the static AdsUtility front and checks which of two ad managers each call lands on, by
 * reading the public fields that both managers leave behind. Select writes the remote selector,
 * which takes effect on the next call, so one test can switch managers case after case. The
 * test-build and shipped-build cases then check what AdsUtility does around a request: running
 * follow-ups, driving the banner hooks and recording placements. The last test needs no runtime
 * and covers only the retry delay arithmetic.
 */
#include "AdsFixture.h"
#include "engine/assets/AssetRegistry.h"
#include "frame/BuildSettingsAsset.h"
#include "frame/ads/AdMobAdsManager.h"
#include "frame/ads/AdsEventManager.h"
#include "frame/ads/AdsPosition.h"
#include "frame/ads/AdsUtility.h"
#include "frame/ads/MAXAdsManager.h"
#include "frame/ads/ReloadBackoff.h"

namespace {

struct AdsFacade : AdsFixture {
  // The hooks a test installs capture its local vectors by reference and AdsUtility is static, so
  // they are dropped here, before anything can call them after the test body has ended.
  ~AdsFacade() override { AdsUtility::ClearPlayScreenBannerHooks(); }
  AdMobAdsManager& network() { return *AdMobAdsManager::Instance(); }
  MAXAdsManager& mediation() { return *MAXAdsManager::Instance(); }
  void Select(int selector) { FirebaseRemoteConfig::values().isUsingAdmob = selector; }
};

TEST_F(AdsFacade, OnlyExactlyOneRoutesToTheNetworkStackAndAppOpenAlwaysGoesToMediation) {
  struct Case {
    int selector;
    bool network;
  };
  for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.selector);
    Select(c.selector);
    // Cleared for each case, since the selectors 0, 2 and -1 all reach mediation and a value left
    // by the case before would pass for a new one.
    network().place.clear();
    mediation().place.clear();
    AdsUtility::SetPlace("loading_scene");
    EXPECT_EQ(network().place, c.network ? "loading_scene" : "");
    EXPECT_EQ(mediation().place, c.network ? "" : "loading_scene");

    network().isShowingBannerAd = mediation().isShowingBanner = false;
    AdsUtility::SetBannerVisibility(true);
    EXPECT_EQ(network().isShowingBannerAd, c.network);
    EXPECT_EQ(mediation().isShowingBanner, !c.network);

    // Two different times, so the value returned shows which manager was asked.
    network().timeShowAds = 1;
    mediation().timeShowAds = 2;
    EXPECT_EQ(AdsUtility::LastTimeShowAds(), c.network ? 1 : 2);

    int closed = 0;
    AdsUtility::ShowInterstitialAds("btn_home", [&] { ++closed; });
    EXPECT_EQ(closed, 1) << "no ad ready: the follow-up runs at once";
    EXPECT_EQ(network().interstitalAdsPosition, c.network ? "btn_home" : "");
    // Without this, the "btn_home" written for selector 1 would still be there for selector 0,
    // where an empty position is expected.
    network().interstitalAdsPosition.clear();
  }
}

TEST_F(AdsFacade, ATestBuildRunsFollowUpsAtOnceAndKeepsTheBannerHidden) {
  engine::AssetRegistry::Current().RegisterObject("BuildSettings", [] {
    auto settings = std::make_shared<Tovak::Zeph::BuildSettingsAsset>();
    settings->isTestBuild = true;
    return settings;
  });
  ASSERT_TRUE(GameUtility::ISTEST());
  Select(1);
  AdsUtility::SetPlace("loading_scene");
  int rewarded = 0, closed = 0;
  AdsUtility::ShowRewardedAds("btn_map_home", [&] { ++rewarded; });
  AdsUtility::ShowInterstitialAds("btn_home", [&] { ++closed; });
  // A null follow-up must be accepted, and the rewarded count has to stay at 1 after it.
  AdsUtility::ShowRewardedAds("btn_map_home", nullptr);
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(AdsPosition::positionRewarded(), "");
  EXPECT_EQ(AdsPosition::positionInterstitial(), "");
  EXPECT_EQ(network().place, "loading_scene") << "the current place is left alone";

  std::vector<bool> layout, placeholders;
  AdsUtility::SetPlayScreenBannerHooks([&](bool s) { layout.push_back(s); },
                                       [&](bool s) { placeholders.push_back(s); });
  // Asking for true reaches both hooks as false, once each: the test build overrides the request
  // but still tells the layout.
  AdsUtility::SetBannerVisibility(true);
  EXPECT_EQ(layout, std::vector<bool>{false});
  EXPECT_EQ(placeholders, std::vector<bool>{false});
  EXPECT_FALSE(network().isShowingBannerAd);
}

TEST_F(AdsFacade, AShippedBuildRecordsThePlacementBeforeAsking) {
  Select(0);
  AdsUtility::ShowRewardedAds("btn_object_Knife", [] {});
  AdsUtility::ShowInterstitialAds("btn_deleteall", [] {});
  EXPECT_EQ(AdsPosition::positionRewarded(), "btn_object_Knife");
  EXPECT_EQ(AdsPosition::positionInterstitial(), "btn_deleteall");
  // Both requests write the place, so the later one, the interstitial, is what remains.
  EXPECT_EQ(mediation().place, "btn_deleteall");
  // Starts as true so that the false checked below can only have been written by the call.
  bool ready = true;
  EXPECT_EQ(AdsUtility::GetBannerHeightInPixels(ready), 0);
  EXPECT_FALSE(ready) << "no banner yet";
}

TEST(AdsReloadBackoff, DoublesBetweenItsBoundsWithTheExponentCapped) {
  struct Case {
    int failures;
    float min, max, want;
  };
  // The delay is 2 to the power of the failures, held within the bounds: 6 gives 64, 7 gives 128,
  // and 8 would give 256 but stops at 128. A higher minimum lifts it, so 1 failure with a minimum
  // of 4 waits 4. Bounds that are reversed or NaN are not applied as given: 9 failures with 10..5
  // gives 128.
  const Case cases[] = {
      {1, 2, 128, 2},         {2, 2, 128, 4},       {6, 2, 128, 64},    {7, 2, 128, 128},
      {8, 2, 128, 128},       {1000, 2, 128, 128},  {2147483647, 2, 128, 128},
      {1, 4, 64, 4},          {3, 4, 64, 8},        {40, 4, 64, 64},
      {3, 0.5f, 128, 8},      {1, 0, 128, 2},       {9, 10, 5, 128},    {1, NAN, 64, 2},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ReloadBackoff::Delay(c.failures, c.min, c.max), c.want)
        << c.failures << " failures, bounds " << c.min << ".." << c.max;
}

}  // namespace
