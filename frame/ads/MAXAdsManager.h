#pragma once
// The ad-mediation manager: starts the mediation SDK first, serves the app-open ads, carries the
// other formats when the remote selector picks it, and starts the ad network manager.
#include "frame/SceneSingleton.h"

class MAXAdsManager : public SceneSingleton<MAXAdsManager> {
 public:
  void Initialize();
  bool Initialized() const { return initialized_; }
  bool IsShowingAppOpenAds() const { return showingAppOpen_; }
  bool ShowAppOpenAd();

 private:
  bool initialized_ = false;
  bool showingAppOpen_ = false;
};
