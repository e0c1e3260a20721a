#pragma once
// What the outside-service stand-ins do: latencies, fill, failures, rewards, revenue, the
// remote configuration's server side, the review flow. Read from a JSON file; every field is
// optional and a bad field is reported (file and field) and keeps its default. For example:
//   {"ads": {"formats": {"interstitial": {"fillRate": 0.5, "loadFailuresInARow": 2}},
//            "duration": 5, "closeDelay": 3, "rewardGranted": true},
//    "remoteConfig": {"serverValues": {"interstitialAd_Interval": 30}, "fetchResult": "throttled"},
//    "analytics": {"dependencyStatus": "unavailable"}, "review": {"launchResult": "cancelled"},
//    "network": "none"}
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/AdFormat.h"
#include "engine/services/NetworkReachability.h"

namespace engine {

struct AdFormatSettings {
  double fillRate = 1.0;       // chance that a load (after the forced failures) gets an ad
  double loadLatency = 1.0;    // seconds of real time from the load request to its answer
  int loadFailuresInARow = 0;  // the first this many loads fail with "no fill"
  int showFailures = 0;        // the first this many shows fail to show
  int unpaidShows = 0;         // the first this many full-screen ads shown pay no revenue
  double revenue = 0.001;      // per impression, in `currency`
};

struct AdSettings {
  AdFormatSettings formats[5];  // by AdFormat
  double duration = 5.0;        // seconds a full-screen ad runs
  double closeDelay = 3.0;      // seconds before its close button appears
  bool rewardGranted = true;    // a rewarded ad that runs to its end grants the reward
  std::string rewardType = "reward";
  double rewardAmount = 1;
  bool autoClose = false;       // close full-screen ads at their end also in a window
  std::string currency = "USD";
  std::string precision = "estimated";  // "unknown", "estimated", "publisher", "precise"
  double bannerHeightDp = 0;   // 0: adaptive (from the screen), else this height
  AdFormatSettings& format(AdFormat f) { return formats[static_cast<int>(f)]; }
  const AdFormatSettings& format(AdFormat f) const { return formats[static_cast<int>(f)]; }
};

struct AdNetworkSettings {
  std::string appId = "standin-app-0000";
  double initLatency = 0.5;
  std::string servingNetwork = "standin-network";
  // Unit ids by format key; harmless placeholders unless a settings file names real ones.
  std::map<std::string, std::string> unitIds = {
      {"appOpen", "standin/app-open"}, {"banner", "standin/banner"},
      {"interstitial", "standin/interstitial"}, {"rewarded", "standin/rewarded"},
      {"native", "standin/native"}};
  std::string UnitId(AdFormat f) const;
};

struct AdMediationSettings {
  std::string sdkKey = "standin-mediation-key";
  double initLatency = 0.5;
  std::string servingNetwork = "standin-mediated-network";
  std::map<std::string, std::string> unitIds = {
      {"appOpen", "0000000000000a01"}, {"banner", "0000000000000b01"},
      {"interstitial", "0000000000000c01"}, {"rewarded", "0000000000000d01"}};
  std::string UnitId(AdFormat f) const;
};

struct InGameAdSettings {
  std::string apiKey = "standin-in-game-key";
  bool sandbox = true;
  bool childDirected = false;
  bool consented = true;
  std::string consentString;
  double impressionSeconds = 10;  // a placement in view this long is paid once
  double price = 0.0005;          // per paid in-game impression
  double browserSeconds = 3;      // a click keeps the "browser" open this long
};

struct AnalyticsSettings {
  std::string dependencyStatus = "available";  // any other name fails the check
  double checkLatency = 0.2;
};

struct RemoteConfigSettings {
  // Values the "server" holds, as text (numbers and flags are read from it as the SDK does).
  std::map<std::string, std::string> serverValues;
  std::string fetchResult = "success";  // "success", "failure", "throttled", "pending"
  double fetchLatency = 0.5;
  double throttleSeconds = 3600;
};

struct ReviewSettings {
  std::string requestResult = "success";  // "success" or an error text
  std::string launchResult = "success";
  double latency = 0.5;
  double toastSeconds = 2;
};

struct ServiceSettings {
  AdSettings ads;
  AdNetworkSettings adNetwork;
  AdMediationSettings mediation;
  InGameAdSettings inGame;
  AnalyticsSettings analytics;
  RemoteConfigSettings remoteConfig;
  ReviewSettings review;
  NetworkReachability network = NetworkReachability::ReachableViaLocalArea;
  unsigned long long seed = 1;  // the fill-rate draws

  ServiceSettings();

  // Reads `file`; on a missing or malformed file logs an error naming it and returns the
  // defaults. A bad field is reported and keeps its default; the rest still applies.
  static ServiceSettings Load(const std::filesystem::path& file);
  // The file the app asked for (`--services FILE`), else `<data>/services.json` if present,
  // else the defaults.
  static ServiceSettings Resolve(const std::optional<std::filesystem::path>& requested,
                                 const std::filesystem::path& dataDir);
  // Applies a parsed JSON document over these settings; `source` names it in errors.
  void Apply(const std::string& jsonText, const std::string& source);

  // Keys, app ids and unit ids: text that must never reach the log.
  std::vector<std::string> SecretValues() const;
};

}  // namespace engine
