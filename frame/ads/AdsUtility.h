#pragma once
// The ads facade: every ad request of the game goes through here and is routed to the ad
// network manager or the ad-mediation manager.
#include <functional>
#include <string>

class AdsUtility {
 public:
  static constexpr bool usingOnlyAppOpenMax = true;

  static void ShowRewardedAds(const std::string& placement, std::function<void()> onSuccess);
  static void ShowInterstitialAds(const std::string& placement, std::function<void()> onClosed);
  static void SetBannerVisibility(bool wanted);
  static float GetBannerHeightInPixels(bool& sizeReady);
  static bool ShowAppOpenAds();
  static bool Initialized();
  static bool IsInterReady();
  static bool IsRewardedAdsReady();
  static float LastTimeShowAds();
  static void SetTimeShowAds();
  static void SetPlace(const std::string& placement);
};
