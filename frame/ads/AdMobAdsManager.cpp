/*
 * Loads, shows and reloads four kinds of ad and paces the full-screen ones against each other.
 * Initialise starts the SDK once, OnInitialized requests the first ads, and each load answer
 * returns through Handoff to the main loop, where it is either kept or counted as a failure that
 * schedules a retry. Closing a full-screen ad requests the next one. Two shared gates do the
 * pacing: doneAdInterval holds back interstitials, and blockAppOpenAd, a count, holds back
 * app-open ads while it is not zero. Each raise of that count needs one matching unlock.
 */
#include "frame/ads/AdMobAdsManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Attribution.h"
#include "engine/services/Services.h"
#include "frame/ads/AdsEventManager.h"
#include "frame/ads/AdsPosition.h"
#include "frame/ads/ReloadBackoff.h"
#include "frame/telemetry/FirebaseManager.h"
#include "frame/telemetry/FirebaseRemoteConfig.h"

using engine::AdFormat;
using engine::Log;
using engine::NetworkFullScreenAd;
using engine::Time;

namespace {

std::string UnitId(AdFormat format) { return engine::Services::Get().settings().adNetwork.UnitId(format); }

// Runs and clears a stored action; the action may store a new one.
void RunOnce(std::function<void()>& action) {
  // The slot is emptied before the call, so an action stored by the running one survives and a
  // second event finds nothing to run.
  auto run = std::move(action);
  action = nullptr;
  if (run) run();
}

}  // namespace

void AdMobAdsManager::Handoff::operator()(std::function<void(AdMobAdsManager&)> work) const {
  // The manager is looked up only when the work runs on the main loop, so work that arrives after
  // the manager is gone is dropped.
  network_->RunOnMainThread([manager = manager_, work = std::move(work)] {
    if (AdMobAdsManager* m = manager.Get()) work(*m);
  });
}

void AdMobAdsManager::Awake() {
  SceneSingleton::Awake();
  network_ = &engine::Services::Get().adNetwork();
}

void AdMobAdsManager::OnDestroy() {
  SceneSingleton::OnDestroy();
  if (interstitialAd) interstitialAd->Destroy();
  if (bannerView) bannerView->Destroy();
}

// --- Initialisation -------------------------------------------------------------------------

void AdMobAdsManager::InitNotOpenApp() { Initialise(false); }

void AdMobAdsManager::Init() {
  Log::Info("admob init");
  Initialise(true);
}

void AdMobAdsManager::Initialise(bool withAppOpen) {
  // The flag is never lowered, so the first call alone decides whether initialisation loads an
  // app-open ad; a later call of either kind only logs.
  if (initRequested_) {
    Log::Warning("AdMobAdsManager: the SDK was already asked to initialise");
    return;
  }
  initRequested_ = true;
  network_->Initialize([main = Main(), withAppOpen](const engine::AdNetworkInitStatus&) {
    main([withAppOpen](AdMobAdsManager& m) { m.OnInitialized(withAppOpen); });
  });
}

void AdMobAdsManager::OnInitialized(bool withAppOpen) {
  // This has to be set before the loads below, since each of them returns at once while it is
  // false.
  isInitialized = true;
  Log::Info("Admob SDK initialized: ", Time::realtimeSinceStartup());
  LoadBannerAd();
  if (withAppOpen) LoadAppOpenAd();
  LoadInterstitialAd();
  LoadRewardedAd();
  bannerRetryAttempt = interstitialRetryAttempt = rewardedRetryAttempt = appOpenRetryAttemp = 0;
  StartRoutine(WaitAdsStartDelay());
}

// --- Pacing ---------------------------------------------------------------------------------

engine::Routine AdMobAdsManager::WaitAdsStartDelay() {
  doneAdInterval = false;
  // The gate stays shut for 15 real seconds after initialisation, so an interstitial asked for at
  // second 10 is skipped and its close action runs at once.
  co_await engine::WaitRealSeconds(kStartDelaySeconds);
  doneAdInterval = true;
}

engine::Routine AdMobAdsManager::WaitInterstitalAdsInterval(float seconds) {
  co_await engine::WaitRealSeconds(seconds);
  doneAdInterval = true;
}

void AdMobAdsManager::SetAdsInterval(float seconds) {
  // Shutting the gate here matters after a rewarded ad, whose show does not touch it:
  // interstitials then wait out the interval as well.
  doneAdInterval = false;
  StartRoutine(WaitInterstitalAdsInterval(seconds));
}

void AdMobAdsManager::StartIntervalAfterAd() { SetAdsInterval(kIntervalSeconds); }

// Takes back one raise of the count, not the whole block, so overlapping blocks add up. An
// interstitial opened at game second 0 and closed at 3 raises the count to 1 and then 2; the two
// waits lower it at 5 and 8, and app-open ads stay blocked until 8.
engine::Routine AdMobAdsManager::UnlockWait() {
  co_await engine::WaitSeconds(kUnlockSeconds);
  --blockAppOpenAd;
}

void AdMobAdsManager::UnlockAppOpenAds() { StartRoutine(UnlockWait()); }

void AdMobAdsManager::SetTimeShowAds() { timeShowAds = Time::timeSinceLevelLoad(); }

// --- Reloads --------------------------------------------------------------------------------

void AdMobAdsManager::CancelPendingLoad(Format format) {
  if (pendingLoad_[format]) StopRoutine(pendingLoad_[format]);
  pendingLoad_[format] = {};
}

void AdMobAdsManager::CountFailure(Format format) {
  // The order must match the Format enum, because the format is used as the index.
  int* counters[kFormats] = {&bannerRetryAttempt, &interstitialRetryAttempt, &rewardedRetryAttempt,
                             &appOpenRetryAttemp};
  int& failures = *counters[format];
  ++failures;
  // The count already includes this failure, so the first one passes 1, together with the limits
  // of 2 and 128 seconds.
  const float delay = ReloadBackoff::Delay(failures, kMinReloadDelay, kMaxReloadDelay);
  CancelPendingLoad(format);
  pendingLoad_[format] = StartRoutine(LoadDelayed(format, delay));
}

engine::Routine AdMobAdsManager::LoadDelayed(Format format, float seconds) {
  co_await engine::WaitRealSeconds(seconds);
  // The handle is cleared before loading because the load calls CancelPendingLoad, which would
  // otherwise stop the very routine that is running it.
  pendingLoad_[format] = {};
  Load(format);
}

void AdMobAdsManager::Load(int format) {
  switch (format) {
    case kBanner: LoadBannerAd(); break;
    case kInterstitial: LoadInterstitialAd(); break;
    case kRewarded: LoadRewardedAd(); break;
    case kAppOpen: LoadAppOpenAd(); break;
    default: break;
  }
}

// --- Revenue --------------------------------------------------------------------------------

void AdMobAdsManager::ReportRevenue(const engine::AdValue& value, const std::string& position,
                                    const std::string& unit, const std::string& format) {
  // Values come in millionths of the currency unit: 2500000 becomes 2.5.
  const double revenue = static_cast<double>(value.valueMicros) / 1e6;
  if (FirebaseManager::instance)
    FirebaseManager::instance->LogEventAdsRevenue(position, unit, "AdMob", format, revenue, value.currencyCode);
  engine::AdRevenueRecord record;
  record.source = engine::AdRevenueRecord::kSourceMediation;
  record.revenue = revenue;
  record.currency = "USD";
  record.network = "AdMob";
  record.unit = unit;
  record.placement = position;
  engine::Services::Get().attribution().TrackAdRevenue(record);
}

// --- Interstitial ---------------------------------------------------------------------------

bool AdMobAdsManager::IsInterstitialLoaded() const { return interstitialAd && interstitialAd->CanShow(); }

void AdMobAdsManager::ShowInterstitialAd(const std::string& placement, std::function<void()> closedAction) {
  interstitalAdsPosition = placement;
  if (interstitialAd) {
    timeShowAds = Time::timeSinceLevelLoad();
    if (doneAdInterval && interstitialAd->CanShow()) {
      InterstitialAd_CloseAction = std::move(closedAction);
      // Shutting the gate makes a second request fall through to its own action instead of
      // overwriting the one just stored.
      doneAdInterval = false;
      interstitialAd->Show(placement);
      return;
    }
  }
  if (closedAction) closedAction();
}

void AdMobAdsManager::LoadInterstitialAd() {
  CancelPendingLoad(kInterstitial);
  if (!isInitialized) return;
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd.reset();
  }
  // If request 2 goes out while 1 is still running, answer 1 no longer matches, so neither its ad
  // nor its failure touches the current state.
  const unsigned serial = ++loadSerial_[kInterstitial];
  network_->LoadInterstitial(UnitId(AdFormat::Interstitial),
                             [main = Main(), serial](std::shared_ptr<NetworkFullScreenAd> ad,
                                                     std::optional<engine::AdError> error) {
                               const bool failed = !ad || error.has_value();
                               main([serial, ad, failed](AdMobAdsManager& m) {
                                 m.OnInterstitialLoaded(serial, ad, failed);
                               });
                             });
}

void AdMobAdsManager::OnInterstitialLoaded(unsigned serial, std::shared_ptr<NetworkFullScreenAd> ad, bool failed) {
  if (serial != loadSerial_[kInterstitial]) {
    if (ad) ad->Destroy();  // a newer request replaced this one
    return;
  }
  if (failed) {
    CountFailure(kInterstitial);
    return;
  }
  interstitialAd = ad;
  NetworkFullScreenAd::Listener l;
  auto main = Main();
  l.onOpened = [main] { main([](AdMobAdsManager& m) { m.OnInterstitialOpened(); }); };
  l.onClosed = [main] { main([](AdMobAdsManager& m) { m.OnInterstitialClosed(); }); };
  l.onFailedToShow = [main](const engine::AdError& e) {
    main([e](AdMobAdsManager& m) { m.OnInterstitialFailedToShow(e); });
  };
  l.onImpression = [main] { main([](AdMobAdsManager& m) { m.OnInterstitialImpression(); }); };
  l.onPaid = [main](const engine::AdValue& v) {
    main([v](AdMobAdsManager& m) {
      m.ReportRevenue(v, m.interstitalAdsPosition, "interstitial_ad_unit", "interstitial");
    });
  };
  ad->SetListener(std::move(l));
  Log::Warning("Admob Interstitial Ad Loaded");
  interstitialRetryAttempt = 0;
}

void AdMobAdsManager::OnInterstitialOpened() {
  ++blockAppOpenAd;
  UnlockAppOpenAds();
}

void AdMobAdsManager::OnInterstitialClosed() {
  // The block goes up before the close action runs, so that action cannot bring up an app-open ad.
  // UnlockAppOpenAds below takes it back 5 game seconds later.
  ++blockAppOpenAd;
  RunOnce(InterstitialAd_CloseAction);
  LoadInterstitialAd();
  StartIntervalAfterAd();
  UnlockAppOpenAds();
}

void AdMobAdsManager::OnInterstitialFailedToShow(engine::AdError error) {
  Log::Warning("Admob interstitial failed to show: ", error.message);
  // A failed show still owes the caller its continuation, so the close action runs just as it
  // would after a normal close.
  RunOnce(InterstitialAd_CloseAction);
  // The show shut the interstitial gate and no close event will reopen it, so the interval has to
  // be started here as well.
  StartIntervalAfterAd();
  LoadInterstitialAd();
}

void AdMobAdsManager::OnInterstitialImpression() {
  AdsEventManager::NotifyEventInterstitialAdRecordImpression();
  if (FirebaseManager::instance) FirebaseManager::instance->LogEventInterstitialAd(place);
}

// --- Rewarded -------------------------------------------------------------------------------

bool AdMobAdsManager::IsRewardedReady() const { return rewardedAd && rewardedAd->CanShow(); }

void AdMobAdsManager::ShowRewardedAd(const std::string& placement, std::function<void()> succeededAction) {
  rewardedAdsPosition = placement;
  // The action is stored only when the ad can show; otherwise it is dropped and the reason goes
  // out as one of two events.
  if (IsRewardedReady()) {
    RewardedAd_SucceededAction = std::move(succeededAction);
    rewardedAd->Show([main = Main()](const engine::AdReward&) {
      main([](AdMobAdsManager& m) { m.OnRewardEarned(); });
    }, placement);
    AdsEventManager::NotifyEventRewardedAdStateChanged(false);
    return;
  }
  if (engine::Services::Get().Reachability() == engine::NetworkReachability::NotReachable) {
    AdsEventManager::NotifyEventRewardedAdsNotReadyCauseInternetNotReachable();
    return;
  }
  // A request under way is left alone, since another would make its answer stale. After a failure
  // the state is Failed, so this loads at once and cancels the waiting retry.
  if (rewardedAdsRequestState != RewardedAdsRequestState::Requested) LoadRewardedAd();
  AdsEventManager::NotifyEventRewardedAdsNotReadyCauseLoading();
}

void AdMobAdsManager::LoadRewardedAd() {
  CancelPendingLoad(kRewarded);
  // Nothing loads before the SDK has started; its start loads a rewarded ad anyway.
  if (!isInitialized) return;
  // Set after the initialisation check, so a call made too early does not leave the state at
  // Requested with no answer to come, which would stop ShowRewardedAd from asking again.
  rewardedAdsRequestState = RewardedAdsRequestState::Requested;
  if (rewardedAd) {
    rewardedAd->Destroy();
    rewardedAd.reset();
  }
  const unsigned serial = ++loadSerial_[kRewarded];
  network_->LoadRewarded(UnitId(AdFormat::Rewarded), [main = Main(), serial](std::shared_ptr<NetworkFullScreenAd> ad,
                                                                            std::optional<engine::AdError> error) {
    const bool failed = !ad || error.has_value();
    main([serial, ad, failed](AdMobAdsManager& m) { m.OnRewardedLoaded(serial, ad, failed); });
  });
}

void AdMobAdsManager::OnRewardedLoaded(unsigned serial, std::shared_ptr<NetworkFullScreenAd> ad, bool failed) {
  if (serial != loadSerial_[kRewarded]) {
    if (ad) ad->Destroy();
    return;
  }
  if (failed) {
    rewardedAdsRequestState = RewardedAdsRequestState::Failed;
    CountFailure(kRewarded);
    return;
  }
  rewardedAd = ad;
  NetworkFullScreenAd::Listener l;
  auto main = Main();
  l.onFailedToShow = [main](const engine::AdError& e) {
    main([e](AdMobAdsManager& m) { m.OnRewardedFailedToShow(e); });
  };
  l.onClosed = [main] { main([](AdMobAdsManager& m) { m.OnRewardedClosed(); }); };
  l.onPaid = [main](const engine::AdValue& v) {
    main([v](AdMobAdsManager& m) { m.ReportRevenue(v, m.rewardedAdsPosition, "rewarded_ad_unit", "rewarded"); });
  };
  l.onImpression = [main] { main([](AdMobAdsManager& m) { m.OnRewardedImpression(); }); };
  ad->SetListener(std::move(l));
  Log::Warning("Admob Rewarded Ad Loaded");
  rewardedAdsRequestState = RewardedAdsRequestState::Succeeded;
  rewardedRetryAttempt = 0;
  AdsEventManager::NotifyEventRewardedAdStateChanged(true);
}

void AdMobAdsManager::OnRewardEarned() { RunOnce(RewardedAd_SucceededAction); }

void AdMobAdsManager::OnRewardedClosed() {
  ++blockAppOpenAd;
  rewardedAdsRequestState = RewardedAdsRequestState::None;
  rewardedAd.reset();  // dropped, not destroyed: it has run its course
  LoadRewardedAd();
  StartIntervalAfterAd();
  UnlockAppOpenAds();
}

// No interval starts here: showing a rewarded ad does not shut the interstitial gate, so there is
// nothing to reopen. The reload destroys the ad that failed.
void AdMobAdsManager::OnRewardedFailedToShow(engine::AdError error) {
  Log::Warning("Admob rewarded ad failed to show: ", error.message);
  rewardedAdsRequestState = RewardedAdsRequestState::None;
  LoadRewardedAd();
}

void AdMobAdsManager::OnRewardedImpression() {
  AdsEventManager::NotifyEventRewardedAdRecordImpression();
  if (FirebaseManager::instance) FirebaseManager::instance->LogEventRewardedAd(place);
}

// --- Banner ---------------------------------------------------------------------------------

void AdMobAdsManager::LoadBannerAd() {
  CancelPendingLoad(kBanner);
  if (!isInitialized) return;
  if (bannerView) {
    bannerView->Destroy();
    bannerView.reset();
  }
  auto size = network_->AdaptiveBannerSize(engine::BannerSize::kFullWidth);
  bannerView = network_->CreateBanner(UnitId(AdFormat::Banner), size, engine::BannerPosition::Top);
  // The raw pointer is only compared, never followed. It lets load results of a banner that has
  // been replaced be ignored, as the serials do for the other formats.
  const engine::NetworkBannerView* view = bannerView.get();
  engine::NetworkBannerView::Listener l;
  auto main = Main();
  l.onLoaded = [main, view] {
    main([view](AdMobAdsManager& m) {
      if (m.bannerView.get() == view) m.OnBannerLoaded();
    });
  };
  l.onLoadFailed = [main, view](const engine::AdError& e) {
    main([view, e](AdMobAdsManager& m) {
      if (m.bannerView.get() == view) m.OnBannerLoadFailed(e);
    });
  };
  l.onPaid = [main](const engine::AdValue& v) {
    main([v](AdMobAdsManager& m) { m.ReportRevenue(v, "gameplay_bottom", "banner_ad_unit", "banner"); });
  };
  // The listener goes in before LoadAd so that no answer can come before there is something to
  // receive it.
  bannerView->SetListener(std::move(l));
  bannerView->LoadAd();
  const float height = bannerView->HeightInPixels();
  AdsEventManager::NotifyEventBannerResized(height);
  Log::Warning("Banner Height: ", engine::Screen::width(), "/", engine::Screen::height(), "/", height);
}

void AdMobAdsManager::OnBannerLoaded() {
  Log::Warning("Admob Banner Ad Loaded");
  bannerRetryAttempt = 0;
  // A visibility wish made while no banner existed was kept only in the flag, so it is applied to
  // the new view here.
  UpdateBannerAdVisibility();
}

void AdMobAdsManager::OnBannerLoadFailed(engine::AdError error) {
  CountFailure(kBanner);
  Log::Info("banner failed:", error.message);
}

void AdMobAdsManager::SetBannerAdVisibility(bool wanted) {
  isShowingBannerAd = wanted;
  UpdateBannerAdVisibility();
}

void AdMobAdsManager::UpdateBannerAdVisibility() {
  if (!bannerView) return;
  // An app-open ad on screen hides the banner without changing isShowingBannerAd, so the call made
  // after it closes restores what was wanted.
  if (!isShowingBannerAd || isShowingAppOpenAds)
    bannerView->Hide();
  else
    bannerView->Show();
}

float AdMobAdsManager::GetBannerHeightInPixels(bool& sizeReady) const {
  if (!bannerView) {
    sizeReady = false;
    return 0;
  }
  const float h = bannerView->HeightInPixels();
  sizeReady = h > 0;
  return h;
}

float AdMobAdsManager::CalculateBannerHeight() const { return bannerView ? bannerView->HeightInPixels() : 0; }

float AdMobAdsManager::GetBannerHeight() {
  const float dpi = engine::Screen::dpi();
  // At 320 dpi the scale is 2, so the limits are 800 and 1440 pixels: a screen height of 1280
  // gives 320 * 50 / 160 = 100, and 1920 gives 180. A dpi of 400 divides to 2.5, which becomes 2.
  const float scale = std::nearbyint(dpi / 160.0f);  // halves go to the even neighbour
  const float height = static_cast<float>(engine::Screen::height());
  if (height <= 400 * scale) return dpi * 32 / 160;
  if (height > 720 * scale) return dpi * 90 / 160;
  return dpi * 50 / 160;
}

// --- App-open -------------------------------------------------------------------------------

void AdMobAdsManager::LoadAppOpenAd() {
  CancelPendingLoad(kAppOpen);
  if (!isInitialized) return;
  // Unlike the interstitial and rewarded loads, this one keeps the current ad until a new one
  // arrives, so it can still be shown meanwhile.
  const unsigned serial = ++loadSerial_[kAppOpen];
  network_->LoadAppOpen(UnitId(AdFormat::AppOpen), [main = Main(), serial](std::shared_ptr<NetworkFullScreenAd> ad,
                                                                          std::optional<engine::AdError> error) {
    const bool failed = !ad || error.has_value();
    main([serial, ad, failed](AdMobAdsManager& m) { m.OnAppOpenLoaded(serial, ad, failed); });
  });
}

void AdMobAdsManager::OnAppOpenLoaded(unsigned serial, std::shared_ptr<NetworkFullScreenAd> ad, bool failed) {
  if (serial != loadSerial_[kAppOpen]) {
    if (ad) ad->Destroy();
    return;
  }
  if (failed) {
    CountFailure(kAppOpen);
    return;
  }
  if (appOpenAd && appOpenAd != ad && !isShowingAppOpenAds) appOpenAd->Destroy();
  appOpenAd = ad;
  NetworkFullScreenAd::Listener l;
  auto main = Main();
  l.onClosed = [main] { main([](AdMobAdsManager& m) { m.OnAppOpenClosed(); }); };
  l.onFailedToShow = [main](const engine::AdError& e) {
    main([e](AdMobAdsManager& m) { m.OnAppOpenFailedToShow(e); });
  };
  l.onOpened = [main] { main([](AdMobAdsManager& m) { m.OnAppOpenOpened(); }); };
  l.onPaid = [main](const engine::AdValue& v) {
    main([v](AdMobAdsManager& m) { m.ReportRevenue(v, AdsPosition::none, "app_open_unit", "app_open"); });
  };
  ad->SetListener(std::move(l));
  // The age limit in ShowAppOpenAd counts from here, when the ad is taken in, not from the
  // request.
  appOpenAdLoadTime = engine::Services::Get().UtcNow();
}

bool AdMobAdsManager::ShowAppOpenAd() {
  if (blockAppOpenAd != 0 || isShowingAppOpenAds || !appOpenAd || !appOpenAd->CanShow()) return false;
  // An ad taken in at 10:00 can still show at 11:59 but not at 12:00, since reaching the limit
  // already counts as too old.
  if (engine::Services::Get().UtcNow() - appOpenAdLoadTime >= kAppOpenMaxAge) return false;
  appOpenAd->Show();
  Log::Info("show admob appopen ads");
  AdsEventManager::NotifyEventAppOpenAdReadyToShow();
  return true;
}

void AdMobAdsManager::OnAppOpenOpened() {
  isShowingAppOpenAds = true;
  UpdateBannerAdVisibility();
}

void AdMobAdsManager::OnAppOpenClosed() {
  ++blockAppOpenAd;
  if (appOpenAd) appOpenAd->Destroy();
  appOpenAd.reset();
  // This has to be lowered before UpdateBannerAdVisibility, which would otherwise keep the banner
  // hidden.
  isShowingAppOpenAds = false;
  LoadAppOpenAd();
  UnlockAppOpenAds();
  UpdateBannerAdVisibility();
  AdsEventManager::NotifyEventAppOpenAdClosed();
}

void AdMobAdsManager::OnAppOpenFailedToShow(engine::AdError error) {
  Log::Warning("Admob app-open ad failed to show: ", error.message);
  if (appOpenAd) appOpenAd->Destroy();
  appOpenAd.reset();
  // It may fail after it opened: then it is no longer on screen either.
  isShowingAppOpenAds = false;
  UpdateBannerAdVisibility();
  LoadAppOpenAd();
  AdsEventManager::NotifyEventAppOpenAdClosed();
}

void AdMobAdsManager::OnApplicationPause(bool paused) {
  // Only a return to the foreground asks for an ad. The count raised around other full-screen ads
  // matters here, because closing one can also resume the application.
  if (!paused && FirebaseRemoteConfig::IsUsingAdmob()) ShowAppOpenAd();
}
