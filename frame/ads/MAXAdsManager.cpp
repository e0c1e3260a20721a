/*
 * Drives four ad formats of the mediation SDK from start-up to revenue reports. Initialize starts
 * the SDK, whose report sets isInitialized and sets up the formats; from then on the SDK's events
 * drive most reloads. Two shared guards pace the ads: doneAdsInterval must be true for an
 * interstitial to show, and blockAppOpenAd must be zero for an app-open ad. When an ad is started,
 * the caller's callback is parked in a member until an SDK event releases it. The banner's
 * visibility depends on both the caller's wish and the app-open state.
 */
#include "frame/ads/MAXAdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/services/AdMediation.h"
#include "engine/services/Attribution.h"
#include "engine/services/Services.h"
#include "frame/ads/AdMobAdsManager.h"
#include "frame/ads/AdsEventManager.h"
#include "frame/ads/AdsPosition.h"
#include "frame/ads/ReloadBackoff.h"
#include "frame/telemetry/FirebaseManager.h"
#include "frame/telemetry/FirebaseRemoteConfig.h"
#include "frame/telemetry/RunState.h"

using engine::AdFormat;
using engine::Log;
using engine::MediationAdInfo;
using engine::MediationErrorInfo;
using engine::Time;

namespace {

// Kept per run rather than per manager, so a second manager in the same run cannot start the SDK
// again.
struct ClassState {
  bool maxSdkStarted = false;
};

engine::AdMediation& Sdk() { return engine::Services::Get().mediation(); }
const engine::AdMediationSettings& Settings() { return engine::Services::Get().settings().mediation; }
FirebaseRemoteConfig::Values& Remote() { return FirebaseRemoteConfig::values(); }

}  // namespace

std::string MAXAdsManager::maxSdkKey() { return Settings().sdkKey; }
std::string MAXAdsManager::ad_id_interstitial() { return Settings().UnitId(AdFormat::Interstitial); }
std::string MAXAdsManager::ad_id_rewarded() { return Settings().UnitId(AdFormat::Rewarded); }
std::string MAXAdsManager::ad_id_banner() { return Settings().UnitId(AdFormat::Banner); }
std::string MAXAdsManager::ad_id_appopen() { return Settings().UnitId(AdFormat::AppOpen); }
bool MAXAdsManager::maxSdkStarted() { return RunState<ClassState>::Get().maxSdkStarted; }

// Empties the stored action before calling it. A repeated event then finds nothing to run, and an
// action that requests another ad can store a new callback without having it wiped afterwards.
void MAXAdsManager::RunOnce(std::function<void()>& action) {
  auto run = std::move(action);
  action = nullptr;
  if (run) run();
}

// --- Start ----------------------------------------------------------------------------------

void MAXAdsManager::Initialize() {
  if (isTurnOffAd) {
    Log::Info("Turn Off Ad");
    return;
  }
  ClassState& state = RunState<ClassState>::Get();
  if (state.maxSdkStarted) {
    Log::Error("error_max_sdk_already_started");
    return;
  }
  Log::Info("MaX SDK start: ", Time::realtimeSinceStartup());
  state.maxSdkStarted = true;
  // Subscribed before InitializeSdk, so a report that comes during that call is not missed.
  Sdk().sdkInitialized.Add([this](const engine::MediationSdkConfiguration&) { OnSdkInitialized(); }, this);
  Sdk().SetSdkKey(maxSdkKey());
  Sdk().InitializeSdk();
  // The start delay counts from here, not from the SDK's report, so a slow SDK start does not
  // lengthen it.
  StartRoutine(WaitAdsStartDelay());
}

void MAXAdsManager::OnSdkInitialized() {
  // A repeated report must not set up the formats a second time.
  if (isInitialized) return;
  Log::Info("MAX SDK Initialized: ", Time::realtimeSinceStartup());
  // Has to be set before the calls below: the load functions return without doing anything while
  // it is false.
  isInitialized = true;
  InitializeAppOpenAds();
  // Without these the stack could not serve the formats the selector may send here: a
  // rewarded ad would be watched and never rewarded.
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
  AdMobAdsManager::Instance()->InitNotOpenApp();
}

// --- Pacing ---------------------------------------------------------------------------------

engine::Routine MAXAdsManager::WaitAdsStartDelay() {
  // Holds back interstitials at the start of the game; until the delay is over, ShowInterstitialAd
  // just runs the caller's callback.
  doneAdsInterval = false;
  co_await engine::WaitRealSeconds(Remote().waitAdsStartDelay);
  doneAdsInterval = true;
}

engine::Routine MAXAdsManager::WaitInterstitalAdsInterval(float interval) {
  co_await engine::WaitRealSeconds(interval);
  doneAdsInterval = true;
}

// Closes the interstitial gate at once and leaves its reopening to a routine. App-open and
// rewarded requests do not look at this gate.
void MAXAdsManager::CloseGateFor(float seconds) {
  doneAdsInterval = false;
  StartRoutine(WaitInterstitalAdsInterval(seconds));
}

void MAXAdsManager::SetAdsInterval(float seconds) { CloseGateFor(seconds); }

void MAXAdsManager::SetTimeShowAds() { timeShowAds = Time::timeSinceLevelLoad(); }

// The count drops only after a wait, so a resume that arrives just after a full-screen ad has
// closed still finds app-open ads blocked.
engine::Routine MAXAdsManager::UnlockWait() {
  co_await engine::WaitSeconds(kUnlockSeconds);
  --blockAppOpenAd;
}

void MAXAdsManager::UnlockAppOpenAds() { StartRoutine(UnlockWait()); }

// The flag per format makes a repeated displayed event count once. With the count at 0, two
// displayed events for a rewarded ad leave it at 1, and one release brings it back to 0.
void MAXAdsManager::HoldAppOpenBlock(FullScreen format) {
  if (holdsAppOpenBlock_[format]) return;
  holdsAppOpenBlock_[format] = true;
  ++blockAppOpenAd;
}

// An ad that failed before it was displayed holds no block, so nothing is released. Without this
// check the count would fall to -1, and ShowAppOpenAd refuses any value other than 0.
void MAXAdsManager::ReleaseAppOpenBlock(FullScreen format) {
  if (!holdsAppOpenBlock_[format]) return;
  // The flag clears now but the count later, so an ad of the same format displayed during the wait
  // takes its own block: the count goes from 1 to 2, then back to 1 when the first wait ends.
  holdsAppOpenBlock_[format] = false;
  UnlockAppOpenAds();
}

// --- Revenue --------------------------------------------------------------------------------

void MAXAdsManager::ImpressionSuccessEvent(const MediationAdInfo* adInfo, const std::string& format,
                                           const std::string& position) {
  if (!adInfo) return;
  engine::AdRevenueRecord record;
  record.source = engine::AdRevenueRecord::kSourceMediation;
  record.revenue = adInfo->revenue;
  record.currency = "USD";
  record.network = adInfo->networkName;
  record.unit = adInfo->adUnitId;
  record.placement = position;
  engine::Services::Get().attribution().TrackAdRevenue(record);
  // Attribution has its record by now; without a Firebase manager only the analytics events are
  // skipped.
  if (!FirebaseManager::instance) return;
  FirebaseManager::instance->LogEventAdsRevenue(position, adInfo->adUnitId, adInfo->networkName, format,
                                                adInfo->revenue, "usd");
  FirebaseManager::instance->LogEventAdsImpression(position, format, adInfo->revenue, "usd");
}

// --- App-open -------------------------------------------------------------------------------

void MAXAdsManager::InitializeAppOpenAds() {
  // Handlers are added once, while the load below runs on every call. Adding them twice would
  // report each payment twice. The four formats use slots 0 to 3 of sdkHooked_.
  if (!sdkHooked_[0]) {
    sdkHooked_[0] = true;
    auto& e = Sdk().appOpen;
    e.loaded.Add([this](const std::string&, const MediationAdInfo&) {
      // ShowAppOpenAd measures the ad's age from this moment.
      appOpenAdLoadTime = engine::Services::Get().UtcNow();
      Log::Warning("Max AppOpen Ads Loaded");
    }, this);
    e.loadFailed.Add([this](const std::string&, const MediationErrorInfo&) {
      ++appOpenRetryAttemp;
      // App-open reloads use the interstitial's delay limits.
      const float delay = ReloadBackoff::Delay(appOpenRetryAttemp, Remote().interstitialAd_MinReloadFailedDelay,
                                               Remote().interstitialAd_MaxReloadFailedDelay);
      StartRoutine(LoadAppOpenAdDelay(delay));
    }, this);
    e.displayed.Add([this](const std::string&, const MediationAdInfo&) {
      // Set before UpdateBannerAdVisibility, which reads it to hide the banner under the ad.
      isShowingAppOpenAds = true;
      HoldAppOpenBlock(kAppOpen);
      UpdateBannerAdVisibility();
    }, this);
    e.displayFailed.Add([this](const std::string&, const MediationErrorInfo&, const MediationAdInfo&) {
      // It may fail after it was displayed: then it is no longer on screen either.
      ReleaseAppOpenBlock(kAppOpen);
      isShowingAppOpenAds = false;
      LoadAppOpenAd();
      UpdateBannerAdVisibility();
      // A failed display also counts as closed, so listeners waiting for the end of the ad are not
      // left hanging.
      AdsEventManager::NotifyEventAppOpenAdClosed();
    }, this);
    e.hidden.Add([this](const std::string&, const MediationAdInfo&) {
      ReleaseAppOpenBlock(kAppOpen);
      isShowingAppOpenAds = false;
      LoadAppOpenAd();
      UpdateBannerAdVisibility();
      AdsEventManager::NotifyEventAppOpenAdClosed();
    }, this);
    e.revenuePaid.Add([this](const std::string&, const MediationAdInfo& info) {
      ImpressionSuccessEvent(&info, "app_open", AdsPosition::positionAppOpen());
    }, this);
  }
  LoadAppOpenAd();
}

void MAXAdsManager::LoadAppOpenAd() {
  if (!isInitialized) return;
  Sdk().LoadAppOpenAd(ad_id_appopen());
}

engine::Routine MAXAdsManager::LoadAppOpenAdDelay(float delayTime) {
  co_await engine::WaitRealSeconds(delayTime);
  LoadAppOpenAd();
}

bool MAXAdsManager::IsAppOpenAdAvailable() const { return Sdk().IsAppOpenAdReady(ad_id_appopen()); }

bool MAXAdsManager::ShowAppOpenAd() {
  // Refuses while another full-screen ad holds a block or its unlock wait is running, while an
  // app-open ad is on screen, and when none is loaded.
  if (blockAppOpenAd != 0 || isShowingAppOpenAds || !IsAppOpenAdAvailable()) return false;
  // An ad exactly kAppOpenMaxAge old already counts as expired.
  if (engine::Services::Get().UtcNow() - appOpenAdLoadTime >= kAppOpenMaxAge) {
    // Too old to show; a fresh one will be there for the next chance.
    Log::Info("MAXAdsManager: the app-open ad has expired; loading a fresh one");
    Sdk().DestroyAd(ad_id_appopen());
    LoadAppOpenAd();
    return false;
  }
  Sdk().ShowAppOpenAd(ad_id_appopen());
  AdsEventManager::NotifyEventAppOpenAdReadyToShow();
  return true;
}

void MAXAdsManager::OnApplicationPause(bool paused) {
  // Only this automatic show depends on the selector; a direct call to ShowAppOpenAd works with
  // either setting. Going to the background just records the position, and coming back tries to
  // show.
  if (FirebaseRemoteConfig::IsUsingAdmob()) return;
  if (paused)
    AdsPosition::positionAppOpen() = "app_paused";
  else
    ShowAppOpenAd();
}

// --- Interstitial ---------------------------------------------------------------------------

void MAXAdsManager::InitializeInterstitialAds() {
  if (!sdkHooked_[1]) {
    sdkHooked_[1] = true;
    auto& e = Sdk().interstitial;
    e.loaded.Add([this](const std::string&, const MediationAdInfo&) {
      // A successful load ends the series of failures, so the next failure counts as attempt 1
      // again.
      interstitialRetryAttempt = 0;
      Log::Warning("Max Interstitial Ads Loaded");
    }, this);
    e.loadFailed.Add([this](const std::string&, const MediationErrorInfo&) {
      ++interstitialRetryAttempt;
      const float delay = ReloadBackoff::Delay(interstitialRetryAttempt, Remote().interstitialAd_MinReloadFailedDelay,
                                               Remote().interstitialAd_MaxReloadFailedDelay);
      StartRoutine(LoadInterstitialAdDelay(delay));
    }, this);
    e.displayed.Add([this](const std::string&, const MediationAdInfo&) {
      HoldAppOpenBlock(kInterstitial);
      if (FirebaseManager::instance) FirebaseManager::instance->LogEventInterstitialAd(place);
    }, this);
    e.displayFailed.Add([this](const std::string&, const MediationErrorInfo&, const MediationAdInfo&) {
      // The caller goes on even when the ad could not be displayed; its callback must not be lost.
      RunOnce(InterstitialAd_CloseAction);
      CloseGateFor(Remote().interstitialAd_Interval);
      LoadInterstitialAd();
      ReleaseAppOpenBlock(kInterstitial);
    }, this);
    e.hidden.Add([this](const std::string&, const MediationAdInfo&) {
      // Runs before the interval is started. ShowInterstitialAd has closed the gate, so a callback
      // that asks for another interstitial normally gets its own callback at once instead of a
      // second ad.
      RunOnce(InterstitialAd_CloseAction);
      LoadInterstitialAd();
      CloseGateFor(Remote().interstitialAd_Interval);
      ReleaseAppOpenBlock(kInterstitial);
    }, this);
    e.revenuePaid.Add([this](const std::string&, const MediationAdInfo& info) {
      ImpressionSuccessEvent(&info, "interstitial", AdsPosition::positionInterstitial());
      AdsEventManager::NotifyEventInterstitialAdRecordImpression();
    }, this);
  }
  StartRoutine(LoadInterstitialAdDelay(1));
}

void MAXAdsManager::LoadInterstitialAd() {
  if (!isInitialized) return;
  Sdk().LoadInterstitial(ad_id_interstitial());
}

engine::Routine MAXAdsManager::LoadInterstitialAdDelay(float delay) {
  co_await engine::WaitRealSeconds(delay);
  LoadInterstitialAd();
}

bool MAXAdsManager::IsInterstitialLoaded() const { return Sdk().IsInterstitialReady(ad_id_interstitial()); }

void MAXAdsManager::ShowInterstitialAd(const std::string& position, std::function<void()> ClosedEvent) {
  // Records the request, not the display: the time changes even when the gate is closed or no ad
  // is loaded.
  timeShowAds = Time::timeSinceLevelLoad();
  if (!doneAdsInterval) {
    if (ClosedEvent) ClosedEvent();
    return;
  }
  if (IsInterstitialLoaded()) {
    // The callback is stored before the show call, so an event raised from inside that call
    // already finds it.
    InterstitialAd_CloseAction = std::move(ClosedEvent);
    doneAdsInterval = false;
    Sdk().ShowInterstitial(ad_id_interstitial(), position);
    return;
  }
  // No ad is loaded, so the caller goes on at once and the gate stays open for the next request.
  if (ClosedEvent) ClosedEvent();
}

// --- Rewarded -------------------------------------------------------------------------------

void MAXAdsManager::InitializeRewardedAds() {
  if (!sdkHooked_[2]) {
    sdkHooked_[2] = true;
    auto& e = Sdk().rewarded;
    e.loaded.Add([this](const std::string&, const MediationAdInfo&) {
      Log::Warning("Max Rewarded Ads Loaded");
      rewardedAdsRequestState = RewardedAdsRequestState::Succeeded;
      rewardedRetryAttempt = 0;
      AdsEventManager::NotifyEventRewardedAdStateChanged(true);
    }, this);
    e.loadFailed.Add([this](const std::string&, const MediationErrorInfo&) {
      rewardedAdsRequestState = RewardedAdsRequestState::Failed;
      ++rewardedRetryAttempt;
      const float delay = ReloadBackoff::Delay(rewardedRetryAttempt, Remote().rewardedAd_MinReloadFailedDelay,
                                               Remote().rewardedAd_MaxReloadFailedDelay);
      // At most one delayed reload is kept, so repeated failures do not pile up load requests.
      if (pendingRewardedReload_) StopRoutine(pendingRewardedReload_);
      pendingRewardedReload_ = StartRoutine(LoadRewardedAdDelay(delay));
    }, this);
    e.displayFailed.Add([this](const std::string&, const MediationErrorInfo&, const MediationAdInfo&) {
      rewardedAdsRequestState = RewardedAdsRequestState::None;
      LoadRewardedAd();
      ReleaseAppOpenBlock(kRewarded);
    }, this);
    e.displayed.Add([this](const std::string&, const MediationAdInfo&) {
      HoldAppOpenBlock(kRewarded);
      if (FirebaseManager::instance) FirebaseManager::instance->LogEventRewardedAd(place);
    }, this);
    e.hidden.Add([this](const std::string&, const MediationAdInfo&) {
      rewardedAdsRequestState = RewardedAdsRequestState::None;
      LoadRewardedAd();
      // A rewarded ad also holds back interstitials, with an interval of its own.
      CloseGateFor(Remote().interstitialAdRewarded_Interval);
      ReleaseAppOpenBlock(kRewarded);
    }, this);
    e.receivedReward.Add([this](const std::string&, const engine::MediationReward&, const MediationAdInfo&) {
      // The reward is paid after a short delay and through RunOnce, so a second reward report for
      // the same ad finds the action already taken.
      StartRoutine(InvokeRewardedAdsSucceeded_Delayed());
    }, this);
    e.revenuePaid.Add([this](const std::string&, const MediationAdInfo& info) {
      ImpressionSuccessEvent(&info, "rewarded", AdsPosition::positionRewarded());
      AdsEventManager::NotifyEventRewardedAdRecordImpression();
    }, this);
  }
  LoadRewardedAd();
}

void MAXAdsManager::LoadRewardedAd() {
  // Nothing loads before the SDK has reported; its report loads a rewarded ad anyway.
  if (!isInitialized) return;
  Sdk().LoadRewardedAd(ad_id_rewarded());
  rewardedAdsRequestState = RewardedAdsRequestState::Requested;
}

engine::Routine MAXAdsManager::LoadRewardedAdDelay(float delay) {
  co_await engine::WaitRealSeconds(delay);
  LoadRewardedAd();
  // Clears the handle of the finished wait, so that ShowRewardedAd does not take it for a reload
  // still pending.
  pendingRewardedReload_ = {};
}

engine::Routine MAXAdsManager::InvokeRewardedAdsSucceeded_Delayed() {
  co_await engine::WaitRealSeconds(kRewardDelaySeconds);
  RunOnce(RewardedAd_SucceededAction);
}

bool MAXAdsManager::IsRewardedReady() const { return Sdk().IsRewardedAdReady(ad_id_rewarded()); }

void MAXAdsManager::ShowRewardedAd(const std::string& position, std::function<void()> succeededEvent) {
  if (IsRewardedReady()) {
    // Replaces any action left over from an earlier ad that was closed without a reward.
    RewardedAd_SucceededAction = std::move(succeededEvent);
    Sdk().ShowRewardedAd(ad_id_rewarded(), position);
    AdsEventManager::NotifyEventRewardedAdStateChanged(false);
    return;
  }
  // From here on no ad is shown and succeededEvent is dropped without being called; the caller
  // learns the reason through an event.
  if (engine::Services::Get().Reachability() == engine::NetworkReachability::NotReachable) {
    AdsEventManager::NotifyEventRewardedAdsNotReadyCauseInternetNotReachable();
    return;
  }
  // A player is asking now, so the rest of the reload delay is skipped and the load starts at
  // once.
  if (pendingRewardedReload_) {
    StopRoutine(pendingRewardedReload_);
    pendingRewardedReload_ = {};
  }
  // With a request already under way, a second one is not sent.
  if (rewardedAdsRequestState != RewardedAdsRequestState::Requested) LoadRewardedAd();
  AdsEventManager::NotifyEventRewardedAdsNotReadyCauseLoading();
}

// --- Banner ---------------------------------------------------------------------------------

float MAXAdsManager::Dp2Px(float dp) { return dp * engine::Screen::dpi() / 160.0f; }

void MAXAdsManager::InitializeBannerAds() {
  if (!sdkHooked_[3]) {
    sdkHooked_[3] = true;
    auto& e = Sdk().banner;
    e.revenuePaid.Add([this](const std::string&, const MediationAdInfo& info) {
      ImpressionSuccessEvent(&info, "banner", AdsPosition::positionBanner());
    }, this);
    e.loaded.Add([](const std::string&, const MediationAdInfo&) {}, this);
    e.loadFailed.Add([](const std::string&, const MediationErrorInfo&) {}, this);
  }
  StartRoutine(CreateBannerAdDelayed(0.5f));
  // The height is announced before the banner exists, so that layouts can make room early;
  // CreateBannerAd announces it again. Dp2Px scales from 160 dpi: 50 dp on a 320 dpi screen become
  // 100 pixels.
  bannerHeight = Dp2Px(Sdk().AdaptiveBannerHeight(-1));
  AdsEventManager::NotifyEventBannerResized(bannerHeight);
}

engine::Routine MAXAdsManager::CreateBannerAdDelayed(float delayed) {
  co_await engine::WaitRealSeconds(delayed);
  CreateBannerAd();
}

void MAXAdsManager::CreateBannerAd() {
  const std::string id = ad_id_banner();
  Sdk().CreateBanner(id, engine::BannerPosition::TopCenter);
  Sdk().SetBannerExtraParameter(id, "adaptive_banner", "true");
  Sdk().UpdateBannerPosition(id, engine::BannerPosition::TopCenter);
  // Visibility may have been requested before the banner was created, so the stored wish is
  // applied now.
  UpdateBannerAdVisibility();
  Sdk().SetBannerBackgroundColor(id, engine::Color(0, 0, 0, 0));
  bannerHeight = Dp2Px(Sdk().AdaptiveBannerHeight(-1));
  AdsEventManager::NotifyEventBannerResized(bannerHeight);
  Log::Info("banner height max: ", bannerHeight);
}

void MAXAdsManager::UpdateBannerAdVisibility() {
  // The caller's wish and the app-open state are kept apart, so a wanted banner comes back by
  // itself when the app-open ad goes.
  if (isShowingBanner && !isShowingAppOpenAds)
    Sdk().ShowBanner(ad_id_banner());
  else
    Sdk().HideBanner(ad_id_banner());
}

// Leaves isShowingBanner as it is, so the next UpdateBannerAdVisibility can bring the banner back;
// SetBannerAdVisibility(false) is the lasting way to hide it.
void MAXAdsManager::HideBanner() { Sdk().HideBanner(ad_id_banner()); }

void MAXAdsManager::SetBannerAdVisibility(bool wanted) {
  isShowingBanner = wanted;
  UpdateBannerAdVisibility();
}

float MAXAdsManager::GetBannerHeightInPixels(bool& bannerSizeReady) const {
  // A height of 0 means that no size is known yet, and the caller should not lay out by it.
  bannerSizeReady = bannerHeight > 0;
  return bannerHeight;
}
