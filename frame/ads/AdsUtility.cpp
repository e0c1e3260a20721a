#include "frame/ads/AdsUtility.h"

#include "frame/GameUtility.h"
#include "frame/ads/MAXAdsManager.h"

void AdsUtility::ShowRewardedAds(const std::string&, std::function<void()> onSuccess) {
  if (GameUtility::ISTEST() && onSuccess) onSuccess();
}
void AdsUtility::ShowInterstitialAds(const std::string&, std::function<void()> onClosed) {
  if (onClosed) onClosed();
}
void AdsUtility::SetBannerVisibility(bool) {}
float AdsUtility::GetBannerHeightInPixels(bool& sizeReady) {
  sizeReady = false;
  return 0;
}
bool AdsUtility::ShowAppOpenAds() { return MAXAdsManager::Instance()->ShowAppOpenAd(); }
bool AdsUtility::Initialized() { return MAXAdsManager::Instance()->Initialized(); }
bool AdsUtility::IsInterReady() { return false; }
bool AdsUtility::IsRewardedAdsReady() { return false; }
float AdsUtility::LastTimeShowAds() { return 0; }
void AdsUtility::SetTimeShowAds() {}
void AdsUtility::SetPlace(const std::string&) {}
