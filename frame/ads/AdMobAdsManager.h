#pragma once
// The ad network manager: a top banner, interstitials, rewarded ads and an app-open ad from the
// ad network. It does not start itself: the ad-mediation manager starts it once the mediation
// SDK reports. The network calls back on its own thread; every callback only hands its work to
// the main loop, so all of the manager's state, the hub events and the analytics reports are
// touched there alone.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/NetworkBannerView.h"
#include "engine/services/NetworkFullScreenAd.h"
#include "engine/tasks/Tasks.h"
#include "frame/SceneSingleton.h"

namespace engine {
class AdNetwork;
struct AdValue;
struct AdError;
}  // namespace engine

class AdMobAdsManager : public SceneSingleton<AdMobAdsManager> {
 public:
  enum class RewardedAdsRequestState { None = 0, Requested = 1, Succeeded = 2, Failed = 3 };

  // Seconds of real time after start-up before the first interstitial, and after every
  // full-screen ad before the next; game seconds an app-open ad stays blocked after one.
  static constexpr float kStartDelaySeconds = 15;
  static constexpr float kIntervalSeconds = 30;
  static constexpr float kUnlockSeconds = 5;
  static constexpr float kMinReloadDelay = 2;
  static constexpr float kMaxReloadDelay = 128;
  // An app-open ad older than this is not shown.
  static constexpr std::chrono::hours kAppOpenMaxAge{2};

  std::string interstitalAdsPosition;
  std::string rewardedAdsPosition;
  std::shared_ptr<engine::NetworkFullScreenAd> appOpenAd, interstitialAd, rewardedAd;
  std::shared_ptr<engine::NetworkBannerView> bannerView;
  std::function<void()> InterstitialAd_CloseAction;
  std::function<void()> RewardedAd_SucceededAction;
  bool doneAdInterval = false;
  int bannerRetryAttempt = 0, interstitialRetryAttempt = 0, rewardedRetryAttempt = 0, appOpenRetryAttemp = 0;
  int blockAppOpenAd = 0;
  bool isShowingBannerAd = true;
  std::chrono::system_clock::time_point appOpenAdLoadTime{};
  bool isInitialized = false;
  float timeShowAds = 0;
  std::string place;
  bool isShowingAppOpenAds = false;
  RewardedAdsRequestState rewardedAdsRequestState = RewardedAdsRequestState::None;

  // Initialises the network SDK, then loads banner, interstitial and rewarded ads.
  void InitNotOpenApp();
  // The same, and the app-open ad too.
  void Init();

  void ShowInterstitialAd(const std::string& placement, std::function<void()> closedAction);
  bool IsInterstitialLoaded() const;
  void ShowRewardedAd(const std::string& placement, std::function<void()> succeededAction);
  bool IsRewardedReady() const;
  void SetPlace(const std::string& p) { place = p; }
  void SetTimeShowAds();
  float TimeShowAds() const { return timeShowAds; }
  bool Initialized() const { return isInitialized; }
  void SetBannerAdVisibility(bool wanted);
  void UpdateBannerAdVisibility();
  float GetBannerHeightInPixels(bool& sizeReady) const;
  float CalculateBannerHeight() const;
  // An estimate of the banner's height in pixels from the screen alone.
  static float GetBannerHeight();

  bool ShowAppOpenAd();
  void BlockAppOpenAds() { ++blockAppOpenAd; }
  void UnlockAppOpenAds();
  void SetAdsInterval(float seconds);

  void LoadBannerAd();
  void LoadInterstitialAd();
  void LoadRewardedAd();
  void LoadAppOpenAd();

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  enum Format { kBanner, kInterstitial, kRewarded, kAppOpen, kFormats };
  void Initialise(bool withAppOpen);
  // What a network callback hands to the main loop: it runs there while the manager lives.
  class Handoff {
   public:
    Handoff(engine::AdNetwork* network, AdMobAdsManager* manager) : network_(network), manager_(manager) {}
    // Safe from any thread: the reference to the manager is only read on the main loop.
    void operator()(std::function<void(AdMobAdsManager&)> work) const;

   private:
    engine::AdNetwork* network_;
    engine::Ref<AdMobAdsManager> manager_;
  };
  Handoff Main() { return Handoff(network_, this); }
  void Load(int format);

  void OnInitialized(bool withAppOpen);
  void OnInterstitialLoaded(unsigned serial, std::shared_ptr<engine::NetworkFullScreenAd> ad, bool failed);
  void OnInterstitialOpened();
  void OnInterstitialClosed();
  void OnInterstitialFailedToShow(engine::AdError error);
  void OnInterstitialImpression();
  void OnRewardedLoaded(unsigned serial, std::shared_ptr<engine::NetworkFullScreenAd> ad, bool failed);
  void OnRewardEarned();
  void OnRewardedClosed();
  void OnRewardedFailedToShow(engine::AdError error);
  void OnRewardedImpression();
  void OnBannerLoaded();
  void OnBannerLoadFailed(engine::AdError error);
  void OnAppOpenLoaded(unsigned serial, std::shared_ptr<engine::NetworkFullScreenAd> ad, bool failed);
  void OnAppOpenOpened();
  void OnAppOpenClosed();
  void OnAppOpenFailedToShow(engine::AdError error);
  void ReportRevenue(const engine::AdValue& value, const std::string& position, const std::string& unit,
                     const std::string& format);

  void CountFailure(Format format);
  void CancelPendingLoad(Format format);
  void StartIntervalAfterAd();
  engine::Routine WaitAdsStartDelay();
  engine::Routine WaitInterstitalAdsInterval(float seconds);
  engine::Routine LoadDelayed(Format format, float seconds);
  engine::Routine UnlockWait();

  engine::AdNetwork* network_ = nullptr;
  bool initRequested_ = false;
  engine::RoutineHandle pendingLoad_[kFormats];
  // Each load gets a serial; an answer to an older request than the last is dropped.
  unsigned loadSerial_[kFormats] = {};
};
