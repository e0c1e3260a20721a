#pragma once
// The ad-mediation manager: starts the mediation SDK first, serves the app-open ads (at
// start-up and on resume), carries banner, interstitial and rewarded ads for when the remote
// selector picks this stack, and starts the ad network manager once its SDK reports. The
// mediation SDK calls back on the main loop.
#include <chrono>
#include <functional>
#include <string>

#include "engine/tasks/Tasks.h"
#include "frame/SceneSingleton.h"

namespace engine {
struct MediationAdInfo;
}

class MAXAdsManager : public SceneSingleton<MAXAdsManager> {
 public:
  enum class RewardedAdsRequestState { None = 0, Requested = 1, Succeeded = 2, Failed = 3 };

  // Game seconds an app-open ad stays blocked after a full-screen ad; real seconds before a
  // reward reaches the caller; the oldest app-open ad that is still shown.
  static constexpr float kUnlockSeconds = 5;
  static constexpr float kRewardDelaySeconds = 0.25f;
  static constexpr std::chrono::hours kAppOpenMaxAge{2};

  // The SDK key and the unit ids of the four formats, from the service settings.
  static std::string maxSdkKey();
  static std::string ad_id_interstitial();
  static std::string ad_id_rewarded();
  static std::string ad_id_banner();
  static std::string ad_id_appopen();
  // The SDK has been asked to start in this run (by any instance).
  static bool maxSdkStarted();

  // Editor switch: never start the SDK.
  bool isTurnOffAd = false;

  std::function<void()> InterstitialAd_CloseAction;
  std::function<void()> RewardedAd_SucceededAction;
  bool doneAdsInterval = false;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  bool isInitialized = false;
  std::string place;
  bool isShowingBanner = false;
  float bannerHeight = 0;
  bool isShowingAppOpenAds = false;
  int blockAppOpenAd = 0;
  std::chrono::system_clock::time_point appOpenAdLoadTime{};
  int appOpenRetryAttemp = 0;
  float timeShowAds = 0;
  RewardedAdsRequestState rewardedAdsRequestState = RewardedAdsRequestState::None;

  void Initialize();
  bool Initialized() const { return isInitialized; }
  bool IsShowingAppOpenAds() const { return isShowingAppOpenAds; }
  bool ShowAppOpenAd();
  void ShowInterstitialAd(const std::string& position, std::function<void()> ClosedEvent);
  bool IsInterstitialLoaded() const;
  void ShowRewardedAd(const std::string& position, std::function<void()> succeededEvent);
  bool IsRewardedReady() const;
  void SetPlace(const std::string& p) { place = p; }
  void SetTimeShowAds();
  float TimeShowAds() const { return timeShowAds; }
  void SetBannerAdVisibility(bool wanted);
  float GetBannerHeightInPixels(bool& bannerSizeReady) const;

  void InitializeAppOpenAds();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();
  void LoadAppOpenAd();
  void LoadInterstitialAd();
  void LoadRewardedAd();
  bool IsAppOpenAdAvailable() const;
  void CreateBannerAd();
  void UpdateBannerAdVisibility();
  void HideBanner();
  static float Dp2Px(float dp);
  void SetAdsInterval(float seconds);
  void BlockAppOpenAds() { ++blockAppOpenAd; }
  void BlockAppOpenAds_Unite() { BlockAppOpenAds(); }
  void UnlockAppOpenAds();
  void UnlockAppOpenAds_Unite() { UnlockAppOpenAds(); }
  void ImpressionSuccessEvent(const engine::MediationAdInfo* adInfo, const std::string& format,
                              const std::string& position);

  void OnApplicationPause(bool paused) override;

 private:
  // The full-screen formats, for the app-open block each holds while on screen.
  enum FullScreen { kAppOpen, kInterstitial, kRewarded, kFullScreenFormats };
  void OnSdkInitialized();
  // An ad of `format` is on screen: app-open ads wait until it has gone and a little after.
  void HoldAppOpenBlock(FullScreen format);
  void ReleaseAppOpenBlock(FullScreen format);
  void CloseGateFor(float seconds);
  static void RunOnce(std::function<void()>& action);

  engine::Routine WaitAdsStartDelay();
  engine::Routine WaitInterstitalAdsInterval(float interval);
  engine::Routine LoadInterstitialAdDelay(float delay);
  engine::Routine LoadRewardedAdDelay(float delay);
  engine::Routine LoadAppOpenAdDelay(float delayTime);
  engine::Routine UnlockWait();
  engine::Routine InvokeRewardedAdsSucceeded_Delayed();
  engine::Routine CreateBannerAdDelayed(float delayed);

  engine::RoutineHandle pendingRewardedReload_;
  bool holdsAppOpenBlock_[kFullScreenFormats] = {};
  bool sdkHooked_[4] = {};  // app-open, interstitial, rewarded, banner handlers attached
};
