/*
 * Drives the mediation ad manager, with the network ad manager beside it, through a simulated ad
 * SDK and clock, and checks when ads load, show, pay and block one another. A test picks the stack
 * behind AdsUtility with Select, 0 for mediation and 1 for network, and sets up latencies,
 * failures or unpaid shows per format before it starts the stack, because loading begins during
 * startup. It then requests ads and steps frames or seconds until a callback or a manager field
 * changes. Results are read from manager fields, SDK events, the captured log and the recorded
 * analytics events.
 */
#include "AdStack.h"
#include "engine/services/Attribution.h"

namespace {

using engine::AdFormat;
using engine::MediationAdInfo;
using engine::MediationErrorInfo;

// Adds nothing to the fixture; the separate type gives these tests a suite name of their own.
struct MediationStack : AdStack {};

TEST_F(MediationStack, NoAdOfEitherStackLoadsBeforeTheMediationReport) {
  for (AdFormat f : engine::kAllAdFormats) format(f).loadLatency = 0;  // a load would answer next frame
  // Below zero means not seen yet. If no ad answers at all, firstAnswer stays at -1 and the later
  // comparison with reportedAt fails too, so a silent run can't pass.
  double reportedAt = -1, firstAnswer = -1;
  auto answered = [&] {
    if (firstAnswer < 0) firstAnswer = Now();
  };
  mediationSdk().sdkInitialized.Add([&](const engine::MediationSdkConfiguration&) { reportedAt = Now(); });
  for (auto* e : {&mediationSdk().appOpen, &mediationSdk().interstitial, &mediationSdk().rewarded}) {
    e->loaded.Add([&](const std::string&, const MediationAdInfo&) { answered(); });
    e->loadFailed.Add([&](const std::string&, const MediationErrorInfo&) { answered(); });
  }
  // The handlers are in place before this call, so a report or an answer in the very first frames
  // isn't missed.
  mediation().Initialize();
  bool networkStartedEarly = false, networkHadAdEarly = false;
  for (int i = 0; i < 120; ++i) {
    if (reportedAt < 0) {
      // Callers keep asking while the SDKs start, through both stacks.
      Select(i % 2);
      AdsUtility::ShowRewardedAds("btn_map_home", [] {});
      AdsUtility::ShowInterstitialAds("btn_home", [] {});
      AdsUtility::ShowAppOpenAds();
    }
    Frames(1);
    // Asked again after the frame, because the report may arrive in that frame, and from then on
    // the network stack may start.
    if (reportedAt < 0) {
      networkStartedEarly |= network().Initialized();
      networkHadAdEarly |= network().interstitialAd || network().rewardedAd || network().bannerView;
      // State None in both managers means the calls above were dropped and have not turned into a
      // load request.
      EXPECT_EQ(network().rewardedAdsRequestState, AdMobAdsManager::RewardedAdsRequestState::None);
      EXPECT_EQ(mediation().rewardedAdsRequestState, MAXAdsManager::RewardedAdsRequestState::None);
    }
  }
  ASSERT_GT(reportedAt, 0);
  EXPECT_GE(firstAnswer, reportedAt) << "a mediation ad was asked for before its SDK reported";
  EXPECT_FALSE(networkStartedEarly);
  EXPECT_FALSE(networkHadAdEarly);
  EXPECT_TRUE(network().Initialized()) << "the mediation report starts the network stack";
  EXPECT_TRUE(network().interstitialAd && network().rewardedAd && network().bannerView);
  EXPECT_TRUE(mediation().IsRewardedReady());
  EXPECT_TRUE(mediationSdk().IsAppOpenAdReady(MAXAdsManager::ad_id_appopen()));
}

TEST_F(MediationStack, TheSdkStartsOnceAndNotAtAllWhenAdsAreTurnedOff) {
  mediation().isTurnOffAd = true;
  mediation().Initialize();
  EXPECT_TRUE(log.Contains("Turn Off Ad", engine::LogLevel::Info));
  Seconds(5);
  EXPECT_FALSE(mediation().Initialized());
  EXPECT_FALSE(network().Initialized());
  EXPECT_FALSE(MAXAdsManager::maxSdkStarted());

  // The refused call leaves nothing behind: the same manager starts normally once the switch is
  // cleared.
  mediation().isTurnOffAd = false;
  mediation().Initialize();
  // The started flag belongs to the class, not to the component, so a second manager in the scene
  // is refused with an error instead of starting the SDK again.
  auto* other = engine::SceneObject::Create("Another")->AddComponent<MAXAdsManager>();
  other->Initialize();
  EXPECT_TRUE(log.Contains("error_max_sdk_already_started", engine::LogLevel::Error));
  Seconds(2);
  EXPECT_TRUE(mediation().Initialized());
  // Initialize ran three times: once turned off, once for real and once refused. One start line in
  // the log shows that just the middle call reached the SDK.
  int starts = 0;
  for (auto& line : log.Lines()) starts += line.text.find("MaX SDK start") != std::string::npos;
  EXPECT_EQ(starts, 1);
}

TEST_F(MediationStack, TheInterstitialGateFollowsTheStartDelayAndTheInterval) {
  Select(0);
  Start();  // at about 0.5 s; the start delay (60 s) runs from the start call
  struct Step {
    float at;    // seconds since the start call
    bool shown;  // the request shows an ad (else its follow-up runs at once)
  };
  // The ad shown at 61 closes at 66, so the gate is shut until 106.
  const Step steps[] = {{10, false}, {59, false}, {61, true}, {71, false}, {100, false}, {107, true}};
  // Start() returns about half a second after the start call, so this puts zero at the call
  // itself, where the 60 s delay begins. The steps at 59 and 61 then lie one second to either side
  // of its end.
  const double start = RealNow() - 0.5;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    ASSERT_TRUE(RunUntil([&] { return RealNow() - start >= s.at; }, 200));
    // The follow-up holds a reference to this loop local, so a shown ad has to be waited out
    // before the step ends, or the follow-up would write to a dead variable.
    int closed = 0;
    AdsUtility::ShowInterstitialAds("btn_deleteone", [&] { ++closed; });
    EXPECT_FLOAT_EQ(mediation().TimeShowAds(), engine::Time::timeSinceLevelLoad()) << "recorded on every request";
    // A refused request runs its follow-up inside the call, with no frame in between; a shown ad
    // keeps it until it closes.
    EXPECT_EQ(closed, s.shown ? 0 : 1);
    if (s.shown) {
      Frames(2);
      EXPECT_TRUE(AdOnScreen());
      ASSERT_TRUE(RunUntil([&] { return closed == 1; }, 10)) << "the follow-up runs when the ad closes";
      // One more second gives a second run of the same follow-up the chance to show up.
      Seconds(1);
      EXPECT_EQ(closed, 1);
    }
  }
}

TEST_F(MediationStack, ARewardedAdRewardsOnceAQuarterSecondLaterAndOpensTheGateEarly) {
  Select(0);
  Start();
  const double start = RealNow() - 0.5;
  ASSERT_TRUE(RunUntil([&] { return RealNow() - start >= 5; }, 10));
  int rewarded = 0;
  double rewardAt = -1;
  // Marks the moment the SDK grants the reward, which is earlier than the caller's own callback.
  mediationSdk().rewarded.receivedReward.Add(
      [&](const std::string&, const engine::MediationReward&, const MediationAdInfo&) { rewardAt = RealNow(); });
  AdsUtility::ShowRewardedAds("btn_map_home", [&] { ++rewarded; });
  ASSERT_TRUE(RunUntil([&] { return rewardAt > 0; }, 10));
  // The SDK has granted the reward, but the caller's callback is still waiting out its quarter
  // second.
  EXPECT_EQ(rewarded, 0);
  ASSERT_TRUE(RunUntil([&] { return rewarded > 0; }, 1));
  EXPECT_NEAR(RealNow() - rewardAt, 0.25, 0.02);
  // Dismissed at about 10 s: the rewarded interval (20 s) opens the gate before the start delay.
  ASSERT_TRUE(RunUntil([&] { return RealNow() - start >= 29; }, 30));
  // 29 and 31 lie around 30, which is the dismissal at about 10 s plus the 20 s interval. The
  // start delay alone would keep the gate shut until 60.
  EXPECT_FALSE(mediation().doneAdsInterval);
  ASSERT_TRUE(RunUntil([&] { return RealNow() - start >= 31; }, 3));
  EXPECT_TRUE(mediation().doneAdsInterval);
  EXPECT_EQ(rewarded, 1);
}

TEST_F(MediationStack, FailedLoadsWaitOnlyTheDoublingDelayHeldByTheRemoteBounds) {
  // Nine failures and then a success give eight gaps per ad unit. With no latency, a gap is nearly
  // the pure reload delay.
  for (AdFormat f : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded}) {
    format(f).loadLatency = 0;
    format(f).loadFailuresInARow = 9;
  }
  // These bounds touch rewarded ads alone. The first delay of 2 s is raised to 4, and the later
  // 128 s delays are cut to 64, while the other two formats keep the plain doubling up to 128.
  FirebaseRemoteConfig::values().rewardedAd_MinReloadFailedDelay = 4;
  FirebaseRemoteConfig::values().rewardedAd_MaxReloadFailedDelay = 64;
  std::map<std::string, std::vector<double>> failures;
  for (auto* e : {&mediationSdk().appOpen, &mediationSdk().interstitial, &mediationSdk().rewarded})
    e->loadFailed.Add([&](const std::string& unit, const MediationErrorInfo&) { failures[unit].push_back(Now()); });
  Start();
  // Long enough for the slowest unit: the gaps 2+4+8+16+32+64+128+128 make 382 s, and the wait
  // after the ninth failure adds 128, so the tenth load comes at about 510 s.
  Seconds(540, 0.05f);
  auto gaps = [&](const std::string& unit) {
    std::vector<double> out;
    auto& at = failures[unit];
    // Starts at the second failure, so a unit with one failure or none gives an empty list, which
    // the size check then reports.
    for (size_t i = 1; i < at.size(); ++i) out.push_back(at[i] - at[i - 1]);
    return out;
  };
  auto expectGaps = [&](const std::string& unit, std::vector<double> want) {
    auto got = gaps(unit);
    // This ASSERT leaves the lambda and not the test, so a wrong count for one unit still lets the
    // others be checked.
    ASSERT_EQ(got.size(), want.size()) << unit;
    // The tolerance is a little over two of the 0.05 s frames, because both the reload and its
    // answer land on frame boundaries.
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.11) << unit << " gap " << i;
  };
  expectGaps(MAXAdsManager::ad_id_interstitial(), {2, 4, 8, 16, 32, 64, 128, 128});
  expectGaps(MAXAdsManager::ad_id_appopen(), {2, 4, 8, 16, 32, 64, 128, 128});
  expectGaps(MAXAdsManager::ad_id_rewarded(), {4, 4, 8, 16, 32, 64, 64, 64});
  EXPECT_EQ(mediation().interstitialRetryAttempt, 0) << "the tenth load succeeded";
  EXPECT_EQ(mediation().rewardedRetryAttempt, 0);
  EXPECT_EQ(mediation().appOpenRetryAttemp, 9) << "app-open failures are never forgiven";
}

TEST_F(MediationStack, RewardedRequestsNeverLoadTwiceAndCutAWaitingReloadShort) {
  Select(0);
  // With no fill, a rewarded load fails after its latency, which the 1.1 s waits below just
  // outlast.
  format(AdFormat::Rewarded).fillRate = 0;
  Start();
  int loading = 0, failed = 0;
  On(AdsEventManager::OnRewardedAdsNotReadyCauseLoading, [&] { ++loading; });
  mediationSdk().rewarded.loadFailed.Add([&](const std::string&, const MediationErrorInfo&) { ++failed; });
  // Startup has already sent a load, so the two requests that follow meet one in flight. Both
  // raise the loading event, but neither sends another load.
  ASSERT_EQ(mediation().rewardedAdsRequestState, MAXAdsManager::RewardedAdsRequestState::Requested);
  AdsUtility::ShowRewardedAds("btn_map_home", [] {});
  AdsUtility::ShowRewardedAds("btn_map_home", [] {});
  EXPECT_EQ(loading, 2);
  Seconds(1.1f);
  EXPECT_EQ(failed, 1) << "one load in flight, one answer";
  EXPECT_EQ(mediation().rewardedAdsRequestState, MAXAdsManager::RewardedAdsRequestState::Failed);
  // The reload waits 2 s; a request now loads at once instead.
  AdsUtility::ShowRewardedAds("btn_map_home", [] {});
  EXPECT_EQ(mediation().rewardedAdsRequestState, MAXAdsManager::RewardedAdsRequestState::Requested);
  Seconds(1.1f);
  EXPECT_EQ(failed, 2);
  // Had the first reload survived, it would have started 2 s after the first failure and failed
  // about a second later, inside this window. The second failure's own wait has doubled to 4 s and
  // ends beyond it.
  Seconds(2.5f);
  EXPECT_EQ(failed, 2) << "the cancelled reload does not run";

  settings().network = engine::NetworkReachability::NotReachable;
  int noInternet = 0;
  On(AdsEventManager::OnRewardedAdsNotReadyCauseNoInternet, [&] { ++noInternet; });
  Seconds(5);
  // Taken after the five seconds, so that reloads failing in the meantime don't count against the
  // request below.
  const int failedBefore = failed;
  AdsUtility::ShowRewardedAds("btn_map_home", [] {});
  EXPECT_EQ(noInternet, 1);
  Seconds(0.1f);
  EXPECT_EQ(failed, failedBefore);
}

TEST_F(MediationStack, AppOpenAdsWaitFiveGameSecondsAfterAnyFullScreenAdAndHideTheBanner) {
  Select(0);
  Start();
  AdsUtility::SetBannerVisibility(true);
  ASSERT_TRUE(RunUntil([&] { return mediation().IsAppOpenAdAvailable(); }, 5));
  Seconds(1);
  const std::string banner = MAXAdsManager::ad_id_banner();
  EXPECT_TRUE(mediationSdk().IsBannerShowing(banner));
  int ready = 0, closed = 0;
  On(AdsEventManager::OnAppOpenAdReadyToShow, [&] { ++ready; });
  On(AdsEventManager::OnAppOpenAdClosed, [&] { ++closed; });
  EXPECT_TRUE(AdsUtility::ShowAppOpenAds());
  // Checked with no frame in between, so the event has to come from within the show call.
  EXPECT_EQ(ready, 1) << "raised before the ad is on screen";
  Frames(2);
  EXPECT_TRUE(mediation().IsShowingAppOpenAds());
  EXPECT_FALSE(mediationSdk().IsBannerShowing(banner));
  ASSERT_TRUE(RunUntil([&] { return closed == 1; }, 10));
  // Game time, not real time, because the block after an ad is counted on the game clock that the
  // test stops below.
  const double hiddenAt = engine::Time::timeAsDouble();
  EXPECT_TRUE(mediationSdk().IsBannerShowing(banner));
  // An ad must be ready here; otherwise the refusals below could come from a missing ad and would
  // prove nothing about the block.
  ASSERT_TRUE(RunUntil([&] { return mediation().IsAppOpenAdAvailable(); }, 5)) << "a fresh one loads";
  EXPECT_FALSE(mediation().ShowAppOpenAd());
  engine::Time::SetTimeScale(0);
  Seconds(10);
  EXPECT_FALSE(mediation().ShowAppOpenAd()) << "the game clock stands still";
  engine::Time::SetTimeScale(1);
  ASSERT_TRUE(RunUntil([&] { return mediation().blockAppOpenAd == 0; }, 6));
  EXPECT_NEAR(engine::Time::timeAsDouble() - hiddenAt, 5, 0.05) << "five seconds of game time";
  EXPECT_TRUE(mediation().ShowAppOpenAd());
  EXPECT_EQ(ready, 2);
}

TEST_F(MediationStack, TheBlockCountFollowsEachAdOnScreenSoItCannotStick) {
  Select(0);
  format(AdFormat::Interstitial).showFailures = 1;
  Start();
  FirebaseRemoteConfig::values().interstitialAd_Interval = 1;
  // Puts a 0.1 s wait in place of the start delay, so the gate opens almost at once.
  mediation().SetAdsInterval(0.1f);  // past the start delay
  ASSERT_TRUE(RunUntil([&] { return mediation().IsInterstitialLoaded() && mediation().doneAdsInterval; }, 5));
  int closed = 0;
  AdsUtility::ShowInterstitialAds("btn_deleteone", [&] { ++closed; });
  Frames(2);
  EXPECT_EQ(closed, 1) << "the failed display runs the follow-up";
  EXPECT_EQ(mediation().blockAppOpenAd, 0) << "an ad that never showed blocks nothing";
  // The failed display used up its ad and shut the gate, so both a new ad and the interval are
  // awaited before the next try.
  ASSERT_TRUE(RunUntil([&] { return mediation().IsInterstitialLoaded() && mediation().doneAdsInterval; }, 5));
  AdsUtility::ShowInterstitialAds("btn_deleteone", [&] { ++closed; });
  Frames(2);
  EXPECT_EQ(mediation().blockAppOpenAd, 1);
  EXPECT_FALSE(mediation().ShowAppOpenAd());
  ASSERT_TRUE(RunUntil([&] { return closed == 2; }, 10));
  // The block is lifted five seconds after the ad closes; the extra tenth covers the frame on
  // which the wait ends.
  Seconds(5.1f);
  EXPECT_EQ(mediation().blockAppOpenAd, 0);
  EXPECT_TRUE(mediation().ShowAppOpenAd());

  // A count driven below 0 blocks too, until it is back at exactly 0.
  Seconds(12);
  // The 12 s before this let the app-open ad close and its own block run out, so the count stands
  // at 0. Unlocking takes its one off after five seconds, not at once, which brings it to -1.
  mediation().UnlockAppOpenAds();
  Seconds(5.1f);
  ASSERT_EQ(mediation().blockAppOpenAd, -1);
  ASSERT_TRUE(RunUntil([&] { return mediation().IsAppOpenAdAvailable(); }, 5));
  EXPECT_FALSE(mediation().ShowAppOpenAd());
  // Blocking counts up at once, so -1 becomes 0 and the very next show goes through.
  mediation().BlockAppOpenAds();
  EXPECT_TRUE(mediation().ShowAppOpenAd());
}

TEST_F(MediationStack, AnAdShownWithoutPayingStillBlocksAppOpenAdsWhileOnScreenAndAfter) {
  Select(0);
  format(AdFormat::Interstitial).unpaidShows = 1;
  Start();
  mediation().SetAdsInterval(0.1f);  // past the start delay
  ASSERT_TRUE(RunUntil([&] { return mediation().IsInterstitialLoaded() && mediation().doneAdsInterval; }, 5));
  int paid = 0, closed = 0;
  On(mediationSdk().interstitial.revenuePaid, [&](const std::string&, const MediationAdInfo&) { ++paid; });
  AdsUtility::ShowInterstitialAds("btn_deleteone", [&] { ++closed; });
  Frames(2);
  ASSERT_TRUE(AdOnScreen());
  EXPECT_EQ(paid, 0) << "displayed, not paid";
  // The count follows the display and not the payment. If it went up with the revenue callback, it
  // would be 0 here, and the unlock after closing would take it to -1, which blocks as well.
  EXPECT_EQ(mediation().blockAppOpenAd, 1);
  EXPECT_FALSE(mediation().ShowAppOpenAd());
  ASSERT_TRUE(RunUntil([&] { return closed == 1; }, 10));
  EXPECT_FALSE(mediation().ShowAppOpenAd()) << "blocked a while after it closed";
  Seconds(5.1f);
  EXPECT_EQ(mediation().blockAppOpenAd, 0) << "and not below 0 either";
  EXPECT_TRUE(mediation().ShowAppOpenAd());
}

TEST_F(MediationStack, AnAppOpenAdThatFailsAfterItShowedIsNoLongerOnScreen) {
  Select(0);
  Start();
  AdsUtility::SetBannerVisibility(true);
  ASSERT_TRUE(RunUntil([&] { return mediation().IsAppOpenAdAvailable(); }, 5));
  Seconds(1);
  ASSERT_TRUE(AdsUtility::ShowAppOpenAds());
  Frames(2);
  ASSERT_TRUE(mediation().IsShowingAppOpenAds());
  const std::string unit = MAXAdsManager::ad_id_appopen();
  // Raised by hand while the ad is on screen. No frame runs before the checks, so the handler
  // itself must clear the showing state and bring the banner back.
  mediationSdk().appOpen.displayFailed.Raise(unit, MediationErrorInfo{-1, "the ad's view went away"}, MediationAdInfo{});
  EXPECT_FALSE(mediation().IsShowingAppOpenAds());
  EXPECT_TRUE(mediationSdk().IsBannerShowing(MAXAdsManager::ad_id_banner()));
}

TEST_F(MediationStack, AnExpiredAppOpenAdIsReplacedByAFreshOne) {
  Start();
  ASSERT_TRUE(RunUntil([&] { return mediation().IsAppOpenAdAvailable(); }, 5));
  // Ages the ad by moving its load time back instead of running the clock for two hours.
  mediation().appOpenAdLoadTime -= std::chrono::hours(2);
  EXPECT_FALSE(AdsUtility::ShowAppOpenAds());
  EXPECT_FALSE(mediation().IsAppOpenAdAvailable()) << "the old ad is gone";
  // The refused show also starts the replacement; nothing in this test asks for a load.
  ASSERT_TRUE(RunUntil([&] { return mediation().IsAppOpenAdAvailable(); }, 5));
  EXPECT_TRUE(AdsUtility::ShowAppOpenAds());
}

TEST_F(MediationStack, PauseAndResumeServeAnAppOpenAdOnlyOffTheNetworkStack) {
  Logger();
  Start();
  ASSERT_TRUE(RunUntil([&] { return mediation().IsAppOpenAdAvailable(); }, 5));
  // Switched after the mediation ad is ready, so the ad that fails to appear on resume is held
  // back by the choice of stack and not by a missing load.
  Select(1);
  t.rt().SetApplicationPaused(true);
  t.rt().SetApplicationPaused(false);
  Frames(2);
  EXPECT_FALSE(AdOnScreen());
  EXPECT_EQ(AdsPosition::positionAppOpen(), "");

  Select(0);
  t.rt().SetApplicationPaused(true);
  // The position is set on pause, before the ad appears on resume, so that the revenue and
  // impression events below can carry it.
  EXPECT_EQ(AdsPosition::positionAppOpen(), "app_paused");
  t.rt().SetApplicationPaused(false);
  Frames(2);
  EXPECT_TRUE(AdOnScreen());
  std::vector<nlohmann::ordered_json> paid;
  // Filtered by format, so a payment for another kind of ad would not disturb the count.
  for (auto& e : Events("ad_paid"))
    if (e["parameters"]["ad_format"] == "app_open") paid.push_back(e);
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0]["parameters"]["position"], "app_paused");
  EXPECT_EQ(paid[0]["parameters"]["ad_unit"], MAXAdsManager::ad_id_appopen());
  EXPECT_EQ(paid[0]["parameters"]["ad_network"], settings().mediation.servingNetwork);
  EXPECT_EQ(paid[0]["parameters"]["ad_format"], "app_open");
  // The paid event carries the currency in lower case, while the attribution event below has it in
  // upper case; a change to one must not alter the other.
  EXPECT_EQ(paid[0]["parameters"]["currency"], "usd");
  auto impressions = Events("ad_impr");
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(impressions[0]["parameters"]["position"], "app_paused");
  bool attributed = false;
  for (auto& e : Events(engine::Attribution::kEventName))
    attributed |= e["parameters"]["unit"] == MAXAdsManager::ad_id_appopen() &&
                  e["parameters"]["source"] == engine::AdRevenueRecord::kSourceMediation &&
                  e["parameters"]["currency"] == "USD";
  EXPECT_TRUE(attributed);
}

}  // namespace
