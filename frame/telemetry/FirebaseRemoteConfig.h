#pragma once
// The values a remote configuration service may change without a release: which ad stack
// serves ads, ad pacing, reload back-off bounds, the native refresh interval and the levels of
// the rating prompt. They hold built-in defaults from the start, take the cached values when
// the configuration starts, and the fetched ones when its single fetch of the run succeeds.
// Remote and cached values are outside input: unusable ones count as the defaults.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/RemoteConfig.h"

class FirebaseRemoteConfig : public engine::Component {
 public:
  // Key names are also the preference keys and the field names.
  struct Values {
    int isUsingAdmob = 1;
    float nativeRefresh_Interval = 1000;
    float waitAdsStartDelay = 60;
    float unlockPopup_Interval = 60;
    float interstitialAd_Interval = 40;
    float interstitialAdRewarded_Interval = 20;
    float interstitialAd_MinReloadFailedDelay = 2;
    float interstitialAd_MaxReloadFailedDelay = 128;
    float rewardedAd_MinReloadFailedDelay = 2;
    float rewardedAd_MaxReloadFailedDelay = 128;
    std::string showRateLevelData = "3|6|14|25";
    std::vector<int> showRateLevels;
    bool isDataFetched = false;
    std::function<void(bool)> OnFetchCompleted;
  };

  // The values of this run; readable at any time.
  static Values& values();
  // The ad network stack is chosen: "isUsingAdmob" is exactly 1.
  static bool IsUsingAdmob() { return values().isUsingAdmob == 1; }

  // Loads the cache, hands the service its defaults and fetches once. Called by the analytics
  // logger when it becomes ready.
  void Initialize();

  // Splits "showRateLevelData" at "|" into showRateLevels, skipping pieces that are not numbers.
  static void ParseLevels(Values& v);
  // Replaces values nobody can use (not finite, back-off bounds below 1 s or crossed) by the
  // built-in defaults, logging each.
  static void Sanitize(Values& v, const char* source);

 private:
  void OnFetched(engine::FetchTaskState state);
  void ApplyFetched();
};
