#pragma once
// What the ad mediation stand-in tells about an ad with each event, and its errors and rewards.
#include <string>

namespace engine {

struct MediationAdInfo {
  std::string adUnitId;
  std::string adFormat;  // the format's key: "appOpen", "banner", "interstitial", "rewarded"
  std::string networkName;
  std::string placement;
  double revenue = -1;  // in US dollars; -1 until the ad has earned
  std::string revenuePrecision;
};

struct MediationErrorInfo {
  int code = 0;
  std::string message;
};

struct MediationReward {
  std::string label;
  int amount = 0;
};

struct MediationSdkConfiguration {
  bool isSuccessfullyInitialized = true;
};

}  // namespace engine
