/*
 * Forwards ad calls to one of two managers and keeps the play screen's banner hooks in per-run
 * state. Most calls pass through Routed, which picks the manager at that moment, so nothing here
 * holds on to a manager between calls. Show requests also record their placement before they are
 * forwarded, because the revenue and display events that come later read it.
 */
#include "frame/ads/AdsUtility.h"

#include "frame/GameUtility.h"
#include "frame/ads/AdMobAdsManager.h"
#include "frame/ads/AdsPosition.h"
#include "frame/ads/MAXAdsManager.h"
#include "frame/telemetry/FirebaseRemoteConfig.h"
#include "frame/telemetry/RunState.h"

namespace {

struct PlayScreenHooks {
  std::function<void(bool)> setBanner;
  std::function<void(bool)> onFakeBanner;
};

// Calls `op` on the manager the selector names now.
template <class Op>
decltype(auto) Routed(Op op) {
  // The managers are different types, so op has to be a generic lambda, and it must return the
  // same type for both or the deduced return type does not compile.
  if (FirebaseRemoteConfig::IsUsingAdmob()) return op(*AdMobAdsManager::Instance());
  return op(*MAXAdsManager::Instance());
}

}  // namespace

void AdsUtility::ShowRewardedAds(const std::string& placement, std::function<void()> onSuccess) {
  // The test path leaves before any placement is written, so the last recorded one stays as it
  // was.
  if (GameUtility::ISTEST()) {
    if (onSuccess) onSuccess();
    return;
  }
  SetPlace(placement);
  AdsPosition::positionRewarded() = placement;
  // Routed runs the lambda once and before returning, so it can capture by reference and move the
  // callback out.
  Routed([&](auto& m) { m.ShowRewardedAd(placement, std::move(onSuccess)); });
}

void AdsUtility::ShowInterstitialAds(const std::string& placement, std::function<void()> onClosed) {
  if (GameUtility::ISTEST()) {
    if (onClosed) onClosed();
    return;
  }
  AdsPosition::positionInterstitial() = placement;
  SetPlace(placement);
  Routed([&](auto& m) { m.ShowInterstitialAd(placement, std::move(onClosed)); });
}

void AdsUtility::SetBannerVisibility(bool wanted) {
  const bool show = wanted && !GameUtility::ISTEST();
  PlayScreenHooks& hooks = RunState<PlayScreenHooks>::Get();
  // The placeholder hook runs only when setBanner is set too; without it the manager's banner is
  // still updated below.
  if (hooks.setBanner) {
    // Copies: a hook may clear the hooks while it runs.
    auto setBanner = hooks.setBanner;
    auto onFakeBanner = hooks.onFakeBanner;
    setBanner(show);
    if (onFakeBanner) onFakeBanner(show);
  }
  Routed([&](auto& m) { m.SetBannerAdVisibility(show); });
}

float AdsUtility::GetBannerHeightInPixels(bool& sizeReady) {
  return Routed([&](auto& m) { return m.GetBannerHeightInPixels(sizeReady); });
}

bool AdsUtility::ShowAppOpenAds() { return MAXAdsManager::Instance()->ShowAppOpenAd(); }

bool AdsUtility::Initialized() {
  return Routed([](auto& m) { return m.Initialized(); });
}

bool AdsUtility::IsInterReady() {
  return Routed([](auto& m) { return m.IsInterstitialLoaded(); });
}

bool AdsUtility::IsRewardedAdsReady() {
  return Routed([](auto& m) { return m.IsRewardedReady(); });
}

float AdsUtility::LastTimeShowAds() {
  return Routed([](auto& m) { return m.TimeShowAds(); });
}

void AdsUtility::SetTimeShowAds() {
  Routed([](auto& m) { m.SetTimeShowAds(); });
}

void AdsUtility::SetPlace(const std::string& placement) {
  Routed([&](auto& m) { m.SetPlace(placement); });
}

void AdsUtility::SetPlayScreenBannerHooks(std::function<void(bool)> setBanner,
                                          std::function<void(bool)> onFakeBanner) {
  PlayScreenHooks& hooks = RunState<PlayScreenHooks>::Get();
  hooks.setBanner = std::move(setBanner);
  hooks.onFakeBanner = std::move(onFakeBanner);
}

void AdsUtility::ClearPlayScreenBannerHooks() { SetPlayScreenBannerHooks(nullptr, nullptr); }
