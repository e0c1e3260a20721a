/*
 * The events are static inline members, so the including source files share one set of them and no
 * object of the class is needed. A raiser calls the matching Notify function, which hands its
 * argument straight to Raise. The class keeps no last value of its own.
 */
#pragma once
// The ad event hub: both ad stacks tell the rest of the game about app-open ads, the banner and
// rewarded ads through these events.
#include "engine/core/Event.h"

class AdsEventManager {
 public:
  // The mediation stack sends the height in pixels, already converted from dp.
  static inline engine::Event<float> OnBannerResized;
  static inline engine::Event<> OnAppOpenAdReadyToShow;
  static inline engine::Event<> OnAppOpenAdClosed;
  static inline engine::Event<> OnInterstitialAdRecordImpression;
  static inline engine::Event<> OnRewardedAdRecordImpression;
  // In the mediation stack, true follows a finished load and false follows the request to show the
  // ad.
  static inline engine::Event<bool> OnRewardedAdStateChanged;
  static inline engine::Event<> OnRewardedAdsNotReadyCauseNoInternet;
  static inline engine::Event<> OnRewardedAdsNotReadyCauseLoading;

  static void NotifyEventBannerResized(float height) { OnBannerResized.Raise(height); }
  static void NotifyEventAppOpenAdReadyToShow() { OnAppOpenAdReadyToShow.Raise(); }
  static void NotifyEventAppOpenAdClosed() { OnAppOpenAdClosed.Raise(); }
  static void NotifyEventInterstitialAdRecordImpression() { OnInterstitialAdRecordImpression.Raise(); }
  static void NotifyEventRewardedAdRecordImpression() { OnRewardedAdRecordImpression.Raise(); }
  static void NotifyEventRewardedAdStateChanged(bool ready) { OnRewardedAdStateChanged.Raise(ready); }
  static void NotifyEventRewardedAdsNotReadyCauseInternetNotReachable() {
    OnRewardedAdsNotReadyCauseNoInternet.Raise();
  }
  static void NotifyEventRewardedAdsNotReadyCauseLoading() { OnRewardedAdsNotReadyCauseLoading.Raise(); }
};
