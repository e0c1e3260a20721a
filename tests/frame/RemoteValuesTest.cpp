/*
 * Starts FirebaseRemoteConfig against a simulated server and checks which source each setting ends
 * up with: the served value, the cached preference or the built-in default. A test fills the
 * server's answers, and the preferences if it needs a cache, before the component starts, then
 * runs frames past the fetch latency and reads the shared Values, the preferences and the log. The
 * Values are one static object, so tests that start several components reset it between cases.
 */
#include <cmath>

#include "AdsFixture.h"

namespace {

using Values = FirebaseRemoteConfig::Values;

struct RemoteValues : AdsFixture {
  Values& v() { return FirebaseRemoteConfig::values(); }
  void Serve(const std::string& key, const std::string& value) { settings().remoteConfig.serverValues[key] = value; }
  // The logger, ready, with the one fetch of the run answered.
  void StartAndFetch() {
    Logger();
    // The extra 0.1 s carries the run past the latency, so the answer has been handled when this
    // returns.
    Seconds(settings().remoteConfig.fetchLatency + 0.1f);
  }
};

TEST_F(RemoteValues, FirstRunHandsTheBuiltInDefaultsAndASuccessWritesEveryPreference) {
  Serve("interstitialAd_Interval", "25");
  Logger();
  // These checks run before any time passes, so they see the in-app defaults and not yet the
  // served 25.
  auto& remote = services.remoteConfig();
  EXPECT_EQ(remote.GetValue("isUsingAdmob").AsString(), "1");
  EXPECT_EQ(remote.GetValue("showRateLevelData").AsString(), "3|6|14|25");
  EXPECT_DOUBLE_EQ(remote.GetValue("waitAdsStartDelay").AsDouble(), 60);
  EXPECT_EQ(v().showRateLevels, (std::vector<int>{3, 6, 14, 25}));
  Seconds(1);
  EXPECT_TRUE(v().isDataFetched);
  EXPECT_FLOAT_EQ(v().interstitialAd_Interval, 25);
  // Only one key was served, yet a success writes all of these; the others get the values already
  // in force.
  for (const char* key : {"isUsingAdmob", "nativeRefresh_Interval", "waitAdsStartDelay", "unlockPopup_Interval",
                          "interstitialAd_Interval", "interstitialAdRewarded_Interval",
                          "interstitialAd_MinReloadFailedDelay", "interstitialAd_MaxReloadFailedDelay",
                          "rewardedAd_MinReloadFailedDelay", "rewardedAd_MaxReloadFailedDelay", "showRateLevelData"})
    EXPECT_TRUE(engine::Prefs::HasKey(key)) << key;
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("interstitialAd_Interval"), 25);
  EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
  EXPECT_TRUE(log.Contains("is using admob: 1"));
}

TEST_F(RemoteValues, TheCacheHoldsThroughAFailedFetchAndBecomesTheDefaults) {
  engine::Prefs::SetInt("isUsingAdmob", 0);
  engine::Prefs::SetFloat("waitAdsStartDelay", 30);
  EXPECT_TRUE(FirebaseRemoteConfig::IsUsingAdmob()) << "before the configuration starts the built-in 1 holds";
  settings().remoteConfig.fetchResult = "failure";
  Serve("isUsingAdmob", "1");
  // Starts as true so that the later false also proves the callback ran.
  bool completed = true;
  v().OnFetchCompleted = [&](bool ok) { completed = ok; };
  StartAndFetch();
  EXPECT_FALSE(completed);
  EXPECT_FALSE(v().isDataFetched);
  EXPECT_FALSE(FirebaseRemoteConfig::IsUsingAdmob());
  EXPECT_FLOAT_EQ(v().waitAdsStartDelay, 30);
  // The cached 30, not the built-in 60, is what the service now holds as its default.
  EXPECT_EQ(services.remoteConfig().GetValue("waitAdsStartDelay").AsDouble(), 30) << "in-app defaults";
  EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
}

TEST_F(RemoteValues, AThrottledFetchSaysUntilWhenAndChangesNothing) {
  settings().remoteConfig.fetchResult = "throttled";
  // A 5 showing up below would mean that a throttled answer had been applied.
  Serve("waitAdsStartDelay", "5");
  StartAndFetch();
  EXPECT_TRUE(log.Contains("Fetch throttled until "));
  EXPECT_FLOAT_EQ(v().waitAdsStartDelay, 60);
  EXPECT_FALSE(engine::Prefs::HasKey("waitAdsStartDelay"));
}

// Fractions are cut toward zero, so 1.5 selects 1 and 0.9 selects 0. Whole numbers such as 2 and
// -1 are stored as they are but do not count as the network stack. Text that is no finite number,
// or is too large for an int like 1e30, leaves the built-in 1.
TEST_F(RemoteValues, TheSelectorCountsOnlyAUsableOneAsTheNetworkStack) {
  struct Case {
    const char* served;
    int stored;
    bool usingAdmob;
  };
  const Case cases[] = {
      {"1", 1, true},    {"0", 0, false},   {"2", 2, false},      {"1.5", 1, true}, {"0.9", 0, false},
      {"-1", -1, false}, {"nan", 1, true},  {"1e30", 1, true},    {"inf", 1, true}, {"yes", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.served);
    v() = Values{};
    settings().remoteConfig.serverValues.clear();
    Serve("isUsingAdmob", c.served);
    // The cache becomes the next component's defaults, so without this the -1 case could supply
    // the fallback for the nan case.
    engine::Prefs::DeleteAll();
    // A fresh component per case: one fetch each.
    auto* o = engine::SceneObject::Create("RemoteConfig");
    o->AddComponent<FirebaseRemoteConfig>()->Initialize();
    Seconds(1);
    EXPECT_EQ(v().isUsingAdmob, c.stored);
    EXPECT_EQ(FirebaseRemoteConfig::IsUsingAdmob(), c.usingAdmob);
    // -99 is no case's value, so a key that was never written cannot pass.
    EXPECT_EQ(engine::Prefs::GetInt("isUsingAdmob", -99), c.stored);
  }
}

// A value that cannot be read is replaced alone: nan..64 becomes 2..64. The pair is then judged as
// a whole, so 0.5..64 and 10..5 both give way to 2..128, even though 64 would be fine by itself.
TEST_F(RemoteValues, BackOffBoundsThatCannotWorkFallBackToTheDefaults) {
  struct Case {
    const char* min;
    const char* max;
    float wantMin, wantMax;
  };
  const Case cases[] = {
      {"4", "64", 4, 64}, {"0.5", "64", 2, 128}, {"10", "5", 2, 128}, {"nan", "64", 2, 64}, {"2", "x", 2, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.min) + ".." + c.max);
    v() = Values{};
    Serve("rewardedAd_MinReloadFailedDelay", c.min);
    Serve("rewardedAd_MaxReloadFailedDelay", c.max);
    engine::SceneObject::Create("RemoteConfig")->AddComponent<FirebaseRemoteConfig>()->Initialize();
    Seconds(1);
    EXPECT_FLOAT_EQ(v().rewardedAd_MinReloadFailedDelay, c.wantMin);
    EXPECT_FLOAT_EQ(v().rewardedAd_MaxReloadFailedDelay, c.wantMax);
    EXPECT_FLOAT_EQ(v().interstitialAd_MinReloadFailedDelay, 2) << "the other pair is untouched";
  }
}

// The failed fetch leaves only the cache and the built-in values to choose from, so 2 and 40 show
// that the cached 0 and NaN were turned down.
TEST_F(RemoteValues, ACachedValueThatCannotWorkIsNotUsedEither) {
  engine::Prefs::SetFloat("interstitialAd_MinReloadFailedDelay", 0);
  engine::Prefs::SetFloat("interstitialAd_Interval", NAN);
  settings().remoteConfig.fetchResult = "failure";
  StartAndFetch();
  EXPECT_FLOAT_EQ(v().interstitialAd_MinReloadFailedDelay, 2);
  EXPECT_FLOAT_EQ(v().interstitialAd_Interval, 40);
}

// A piece counts only if all of it is an int that fits: 1.5 is dropped whole, not cut to 1, and
// 99999999999 is dropped for its size, while -2 stays.
TEST(RemoteLevels, PiecesThatAreNotNumbersAreSkipped) {
  testing_support::TestRuntime t;
  struct Case {
    const char* text;
    std::vector<int> levels;
  };
  const Case cases[] = {{"3||x|7", {3, 7}}, {"", {}}, {"12", {12}}, {"-2|99999999999|5", {-2, 5}}, {"1.5|4", {4}}};
  for (const Case& c : cases) {
    Values v;
    v.showRateLevelData = c.text;
    FirebaseRemoteConfig::ParseLevels(v);
    EXPECT_EQ(v.showRateLevels, c.levels) << c.text;
  }
}

}  // namespace
