/*
 * Exercises the ad network directly, below the mediation layer: load an ad object, attach a
 * listener, show it, and compare the callbacks in order. Loads answer on the network's own
 * callback thread while frames are advanced, so the tests pump time before they look at results.
 * What is on screen is read from the shared overlay, which holds one full-screen ad at a time.
 * Settings decide failures, fill, payment and reward, and each ad object can be shown once.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ServicesFixture.h"
#include "engine/core/Screen.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AdOverlay.h"
#include "engine/tasks/MainThreadExecutor.h"

using namespace engine;

namespace {

class AdNetworkTest : public ServicesFixture {
 protected:
  AdNetwork& net() { return services.adNetwork(); }

  // Loads one ad of `format` and returns it (null on failure, with the error in `error`).
  std::shared_ptr<NetworkFullScreenAd> LoadOne(AdFormat format, std::optional<AdError>* error = nullptr) {
    // The callback writes to these locals, so frames are pumped here until it has answered. The
    // limit of 600 frames turns a lost answer into a failed expectation instead of an endless
    // loop.
    std::shared_ptr<NetworkFullScreenAd> got;
    bool answered = false;
    auto done = [&](std::shared_ptr<NetworkFullScreenAd> ad, std::optional<AdError> e) {
      got = std::move(ad);
      // Written on success too, which clears an error left over from an earlier load.
      if (error) *error = e;
      answered = true;
    };
    std::string unit = services.settings().adNetwork.UnitId(format);
    if (format == AdFormat::Interstitial) net().LoadInterstitial(unit, done);
    if (format == AdFormat::Rewarded) net().LoadRewarded(unit, done);
    if (format == AdFormat::AppOpen) net().LoadAppOpen(unit, done);
    for (int i = 0; i < 600 && !answered; ++i) Frames(1);
    EXPECT_TRUE(answered);
    return got;
  }

  // Must outlive the showing of its ad, because the listener made by Record holds references into
  // it.
  struct Seen {
    std::vector<std::string> events;
    AdValue paid;
    AdReward reward;
  };
  // Failures are stored with their code, as in "failed:" plus the number, so a test can tell a
  // used ad from one that was blocked by another.
  NetworkFullScreenAd::Listener Record(Seen& seen) {
    NetworkFullScreenAd::Listener l;
    l.onOpened = [&] { seen.events.push_back("opened"); };
    l.onImpression = [&] { seen.events.push_back("impression"); };
    l.onPaid = [&](const AdValue& v) {
      seen.events.push_back("paid");
      seen.paid = v;
    };
    l.onClosed = [&] { seen.events.push_back("closed"); };
    l.onFailedToShow = [&](const AdError& e) { seen.events.push_back("failed:" + std::to_string(e.code)); };
    l.onClicked = [&] { seen.events.push_back("clicked"); };
    return l;
  }
};

TEST_F(AdNetworkTest, CallbacksComeFromTheNetworkThreadAndTheExecutorBringsThemToTheMainLoop) {
  const auto mainId = std::this_thread::get_id();
  // These start as the id of no thread, so a callback that never ran cannot pass for the callback
  // thread or the main one.
  std::thread::id initThread, loadThread, handedThread;
  long long handedFrame = -1, initFrame = -1;
  net().Initialize([&](const AdNetworkInitStatus& status) {
    EXPECT_TRUE(status.ready);
    initThread = std::this_thread::get_id();
    // Called from inside the network callback: the work is queued here and runs later on the main
    // loop, which is why the two thread ids must differ.
    net().RunOnMainThread([&] {
      handedThread = std::this_thread::get_id();
      handedFrame = testRuntime.rt().time().frameCount;
    });
    initFrame = testRuntime.rt().time().frameCount;
  });
  // Requested right after Initialize without waiting for its answer, and still answered within the
  // same 1.1 seconds.
  net().LoadInterstitial("unit", [&](std::shared_ptr<NetworkFullScreenAd>, std::optional<AdError>) {
    loadThread = std::this_thread::get_id();
  });
  Seconds(1.1f);
  EXPECT_TRUE(net().IsInitialized());
  EXPECT_NE(initThread, mainId);
  EXPECT_EQ(initThread, net().callbackThreadId());
  EXPECT_EQ(loadThread, net().callbackThreadId());
  EXPECT_EQ(handedThread, mainId);
  // The hand-off runs in the frame its callback came in, not one later.
  EXPECT_EQ(handedFrame, initFrame);
}

TEST_F(AdNetworkTest, InitialisationAnswersAfterItsLatency) {
  ServiceSettings s;
  s.adNetwork.initLatency = 2.0;
  Use(s);
  bool done = false;
  net().Initialize([&](const AdNetworkInitStatus&) { done = true; });
  // 1.9 seconds stays just short of the latency of 2.0, and the further 0.2 brings the total to
  // 2.1, so the answer is caught on both sides of its due time.
  Seconds(1.9f);
  EXPECT_FALSE(done);
  Seconds(0.2f);
  EXPECT_TRUE(done);
}

TEST_F(AdNetworkTest, InterstitialShowsOpensPaysAndClosesByItselfWhenHeadless) {
  auto ad = LoadOne(AdFormat::Interstitial);
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->responseInfo().networkName, services.settings().adNetwork.servingNetwork);
  EXPECT_EQ(ad->responseInfo().adUnitId, services.settings().adNetwork.UnitId(AdFormat::Interstitial));
  Seen seen;
  ad->SetListener(Record(seen));
  ASSERT_TRUE(ad->CanShow());
  ad->Show("btn_home");
  EXPECT_TRUE(services.overlay().IsShowingFullScreen());
  EXPECT_TRUE(services.IsBlockingInput());
  EXPECT_EQ(services.overlay().Placement(), "btn_home");
  // CanShow turns false as soon as Show is called, not when the ad closes.
  EXPECT_FALSE(ad->CanShow());
  // One frame is enough for the three opening callbacks to arrive. They are compared before the
  // long wait so that "closed" cannot be among them yet.
  Frames(1);
  EXPECT_EQ(seen.events, (std::vector<std::string>{"opened", "impression", "paid"}));
  // A micro is a millionth of the currency unit, so 0.004 times 1,000,000 is 4000.
  EXPECT_EQ(seen.paid.valueMicros, 4000);  // 0.004 per impression by default
  EXPECT_EQ(seen.paid.currencyCode, "USD");
  EXPECT_EQ(seen.paid.precision, AdValuePrecision::Estimated);
  // Together with the frame above this stops just before the ad's five seconds are over. The next
  // 0.2 seconds cross that point and the ad closes without a tap.
  Seconds(4.9f);
  EXPECT_TRUE(services.overlay().IsShowingFullScreen());
  Seconds(0.2f);
  EXPECT_FALSE(services.overlay().IsShowingFullScreen());
  EXPECT_EQ(seen.events.back(), "closed");

  // An ad shows once.
  ad->Show();
  Frames(1);
  EXPECT_EQ(seen.events.back(), "failed:" + std::to_string(AdError::AlreadyUsed));
  EXPECT_FALSE(services.overlay().IsShowingFullScreen());
}

TEST_F(AdNetworkTest, LoadFailuresFollowTheSettings) {
  // The lists in expected are walked load by load, so the first row proves both that the forced
  // failures come first and that they run out after two. A fill rate of 0 never yields an ad, and
  // a missing network gives its own code even at full fill.
  struct Case {
    const char* name;
    int failuresInARow;
    double fillRate;
    NetworkReachability network;
    std::vector<int> expected;  // error code per load, -1 for an ad
  } cases[] = {
      {"two forced failures, then ads", 2, 1.0, NetworkReachability::ReachableViaLocalArea, {AdError::NoFill, AdError::NoFill, -1, -1}},
      {"no fill at all", 0, 0.0, NetworkReachability::ReachableViaCarrier, {AdError::NoFill, AdError::NoFill}},
      {"no network", 0, 1.0, NetworkReachability::NotReachable, {AdError::NetworkError}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new runtime per case keeps failure counts and settings from leaking into the next row. The
    // fixture's own services are not used in this test.
    testing_support::TestRuntime fresh;
    auto& s = fresh.rt().GetSystem<Services>();
    ServiceSettings settings;
    settings.ads.format(AdFormat::Rewarded).loadFailuresInARow = c.failuresInARow;
    settings.ads.format(AdFormat::Rewarded).fillRate = c.fillRate;
    settings.network = c.network;
    s.Configure(settings, {}, true);
    for (int expected : c.expected) {
      // The markers tell outcomes apart: -2 means no answer came, -1 an ad, and -3 neither an ad
      // nor an error.
      int got = -2;
      s.adNetwork().LoadRewarded("unit", [&](std::shared_ptr<NetworkFullScreenAd> ad, std::optional<AdError> e) {
        got = ad ? -1 : e ? e->code : -3;  // e checked: GCC 12 on arm64 warns falsely on a bare e->code
        EXPECT_EQ(!ad, e.has_value());
      });
      // The callback writes to got, which lives for one pass of the loop, so the answer has to
      // arrive within this wait.
      fresh.Seconds(1.1f);
      EXPECT_EQ(got, expected);
    }
  }
}

TEST_F(AdNetworkTest, RewardedGrantsAtTheEndUnlessClosedEarlyOrWithheld) {
  // A reward needs both the setting and a full watch. The last row closes at 3.5 seconds, when the
  // close button already works but the five-second run is not over.
  struct Case {
    const char* name;
    bool granted;
    float closeAt;  // 0: run to the end
    bool expectReward;
  } cases[] = {
      {"watched to the end", true, 0, true},
      {"the settings withhold the reward", false, 0, false},
      {"closed before the end", true, 3.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServiceSettings s;
    s.ads.rewardGranted = c.granted;
    // Automatic closing is off and the services are not headless, so the ad stays up until
    // PressClose. That lets the test choose the moment of closing.
    s.ads.autoClose = false;
    s.ads.rewardType = "coins";
    s.ads.rewardAmount = 25;
    services.Configure(s, dir.path(), /*headless=*/false);
    auto ad = LoadOne(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    Seen seen;
    ad->SetListener(Record(seen));
    std::optional<AdReward> reward;
    // The reward arrives through the callback given to Show, apart from the listener, so reward
    // stays empty when none is granted.
    ad->Show([&](const AdReward& r) { reward = r; });
    AdOverlay& overlay = services.overlay();
    // A closeAt of 0 becomes 5.1 seconds, just past the end of the ad.
    Seconds(c.closeAt > 0 ? c.closeAt : 5.1f);
    EXPECT_TRUE(overlay.IsShowingFullScreen()) << "in a window the ad waits for its close button";
    EXPECT_TRUE(overlay.PressClose());
    Frames(1);
    EXPECT_EQ(reward.has_value(), c.expectReward);
    if (reward) {
      EXPECT_EQ(reward->type, "coins");
      EXPECT_EQ(reward->amount, 25);
    }
    EXPECT_EQ(seen.events.back(), "closed");
  }
}

TEST_F(AdNetworkTest, ShowFailuresAndASecondFullScreenAdFailToShow) {
  ServiceSettings s;
  // The forced failure is spent on first, which is why second, of the same format, opens normally.
  s.ads.format(AdFormat::Interstitial).showFailures = 1;
  Use(s);
  auto first = LoadOne(AdFormat::Interstitial);
  auto second = LoadOne(AdFormat::Interstitial);
  auto third = LoadOne(AdFormat::AppOpen);
  Seen a, b, c;
  first->SetListener(Record(a));
  second->SetListener(Record(b));
  third->SetListener(Record(c));
  first->Show();
  Frames(1);
  EXPECT_EQ(a.events, (std::vector<std::string>{"failed:" + std::to_string(AdError::ShowFailed)}));
  EXPECT_FALSE(services.overlay().IsShowingFullScreen());
  second->Show();
  // Shown while second is still up and before any frame has run, so the overlay must already count
  // as taken. The limit holds across formats: an app-open ad is refused because of an
  // interstitial.
  third->Show();
  Frames(1);
  EXPECT_EQ(b.events.front(), "opened");
  EXPECT_EQ(c.events, (std::vector<std::string>{"failed:" + std::to_string(AdError::AnotherAdShowing)}));
}

TEST_F(AdNetworkTest, AnAdCanBeShownWithoutPaying) {
  ServiceSettings s;
  s.ads.format(AdFormat::Interstitial).unpaidShows = 1;
  // Shortened to one second so that the wait of 1.5 seconds below covers the whole ad. It also
  // ensures the ad has closed before its Seen goes out of scope.
  s.ads.duration = 1;
  Use(s);
  std::vector<std::vector<std::string>> shows;
  for (int i = 0; i < 2; ++i) {
    auto ad = LoadOne(AdFormat::Interstitial);
    Seen seen;
    ad->SetListener(Record(seen));
    ad->Show();
    Seconds(1.5f);
    shows.push_back(seen.events);
  }
  EXPECT_EQ(shows[0], (std::vector<std::string>{"opened", "impression", "closed"}));
  EXPECT_EQ(shows[1], (std::vector<std::string>{"opened", "impression", "paid", "closed"}));
}

TEST_F(AdNetworkTest, BannerHeightComesFromDpAndDensityAndTheStripFollowsShowAndHide) {
  Screen::Set(1440, 720, 320);  // density 2: 720 x 360 dp
  // The full-width request resolves to 720 dp. Its height is 32 dp, and at density 2 that makes
  // the 64 pixels expected of the view.
  BannerSize size = net().AdaptiveBannerSize(BannerSize::kFullWidth);
  EXPECT_EQ(size.widthDp, 720);
  EXPECT_EQ(size.heightDp, 32);  // a short landscape screen gets the short banner
  auto banner = net().CreateBanner("unit", size, BannerPosition::Top);
  EXPECT_FLOAT_EQ(banner->HeightInPixels(), 64.0f);
  int loaded = 0, paid = 0;
  NetworkBannerView::Listener l;
  l.onLoaded = [&] { ++loaded; };
  l.onPaid = [&](const AdValue& v) {
    ++paid;
    EXPECT_EQ(v.valueMicros, 200);
  };
  banner->SetListener(l);
  banner->LoadAd();
  // A banner takes up no room until its ad has arrived, even though LoadAd has been called.
  EXPECT_FLOAT_EQ(services.overlay().VisibleBannerHeight(), 0.0f);
  Seconds(0.6f);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(paid, 1);
  EXPECT_FLOAT_EQ(services.overlay().VisibleBannerHeight(), 64.0f);
  banner->Hide();
  EXPECT_FLOAT_EQ(services.overlay().VisibleBannerHeight(), 0.0f);
  // Showing again brings back the ad that is already loaded, so the paid count must stay at 1.
  banner->Show();
  Frames(1);
  EXPECT_EQ(paid, 1) << "one load, one paid impression";
  // Destroying the banner while it is visible must clear the strip as Hide does, or the overlay
  // would go on reserving room for it.
  banner->Destroy();
  EXPECT_FLOAT_EQ(services.overlay().VisibleBannerHeight(), 0.0f);
}

TEST_F(AdNetworkTest, NativeAdHasItsPartsAndPaysOnItsFirstRegistration) {
  std::shared_ptr<NetworkNativeAd> native;
  int impressions = 0;
  NativeAdListener l;
  l.onLoaded = [&](std::shared_ptr<NetworkNativeAd> ad) { native = ad; };
  l.onImpression = [&] { ++impressions; };
  net().LoadNative("unit", l);
  Seconds(1.1f);
  ASSERT_TRUE(native);
  EXPECT_FALSE(native->IconImage().empty());
  EXPECT_FALSE(native->AdChoicesLogo().empty());
  for (const std::string* part : {&native->Headline(), &native->Advertiser(), &native->Body(),
                                  &native->CallToAction(), &native->Store(), &native->Price()})
    EXPECT_FALSE(part->empty());
  EXPECT_GT(native->StarRating(), 0);
  int paid = 0;
  // Set before any object is registered, because the first registration is what triggers the
  // payment.
  native->SetPaidHandler([&](const AdValue&) { ++paid; });
  // A null object is refused, and it must not count as the first registration.
  EXPECT_FALSE(native->RegisterIconObject(nullptr));
  auto* a = testRuntime.rt().CreateObject("icon", nullptr);
  auto* b = testRuntime.rt().CreateObject("headline", nullptr);
  EXPECT_TRUE(native->RegisterIconObject(a));
  // A second part of the same ad is registered before the frame runs, and the totals still come to
  // one impression and one payment.
  EXPECT_TRUE(native->RegisterHeadlineObject(b));
  Frames(1);
  EXPECT_EQ(impressions, 1);
  EXPECT_EQ(paid, 1);
}

}  // namespace
