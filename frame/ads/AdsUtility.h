#pragma once
// The ads facade: every ad request of the game goes through here. Banner, interstitial and
// rewarded requests go to the ad network manager while the remote selector "isUsingAdmob" is
// 1, else to the ad-mediation manager, read afresh on every call; app-open ads always come from
// the mediation stack. A test build runs the follow-up of interstitial and rewarded requests at
// once without an ad and keeps the banner hidden.
#include <functional>
#include <string>

class AdsUtility {
 public:
  static constexpr bool usingOnlyAppOpenMax = true;

  // `onSuccess` runs only once the reward is earned.
  static void ShowRewardedAds(const std::string& placement, std::function<void()> onSuccess);
  // `onClosed` runs exactly once: at once when no ad is shown, else when the ad goes.
  static void ShowInterstitialAds(const std::string& placement, std::function<void()> onClosed);
  static void SetBannerVisibility(bool wanted);
  static float GetBannerHeightInPixels(bool& sizeReady);
  static bool ShowAppOpenAds();
  static bool Initialized();
  static bool IsInterReady();
  static bool IsRewardedAdsReady();
  // Seconds since the scene was loaded at the last interstitial request.
  static float LastTimeShowAds();
  static void SetTimeShowAds();
  static void SetPlace(const std::string& placement);

  // The play screen's part of the banner: the screen's layout (room under its holders for the
  // banner, or their full height) and the game screen root's placeholders. The interface sets
  // them while a play screen exists and clears them when it goes.
  static void SetPlayScreenBannerHooks(std::function<void(bool)> setBanner, std::function<void(bool)> onFakeBanner);
  static void ClearPlayScreenBannerHooks();
};
