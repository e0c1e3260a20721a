#pragma once
// The placement names last used per ad format; the mediation stack reports them as the
// position of its revenue events. All start empty each run.
#include <string>

class AdsPosition {
 public:
  static inline const std::string none = "none";

  // No writer: the banner reports an empty position.
  static std::string& positionBanner();
  // "app_paused" once the application has been paused.
  static std::string& positionAppOpen();
  // The placement of the last interstitial request.
  static std::string& positionInterstitial();
  // The placement of the last rewarded request.
  static std::string& positionRewarded();
};
