#pragma once
// The remote configuration stand-in. Defaults set in the app; a fetch that answers later on
// the main loop from the "server" values and result in the settings; activation makes fetched
// values the ones read. As a real SDK: a failed or throttled fetch keeps the fetched and active
// values it had, a fetch within the cache expiration answers from the cache, and a throttled
// fetch refuses further fetches until the throttle ends. Main thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/services/RemoteConfigValue.h"

namespace engine {

class Services;

using RemoteDefault = std::variant<int64_t, double, std::string, bool>;

enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled };

// How the fetch task ended (what a continuation sees before it reads the info).
enum class FetchTaskState { Completed, Faulted, Cancelled };

struct RemoteConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
  std::chrono::system_clock::time_point fetchTime{};      // of the last successful fetch
  std::chrono::system_clock::time_point throttledEndTime{};
};

class RemoteConfig {
 public:
  explicit RemoteConfig(Services& services) : services_(services) {}

  // In-app defaults; `done` runs on the main loop once they are in place.
  void SetDefaults(const std::map<std::string, RemoteDefault>& defaults, std::function<void()> done = {});
  // Fetches unless the last successful fetch is younger than `cacheExpirationSeconds`.
  void Fetch(double cacheExpirationSeconds, std::function<void(FetchTaskState)> done);
  // Makes the last fetched values active; `done` gets whether anything changed.
  void Activate(std::function<void(bool)> done = {});

  RemoteConfigValue GetValue(const std::string& key) const;
  std::vector<std::string> Keys() const;
  const RemoteConfigInfo& Info() const { return info_; }
  int FetchesInFlight() const { return inFlight_; }

 private:
  Services& services_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> fetched_;
  std::map<std::string, std::string> active_;
  bool hasFetched_ = false;
  double lastSuccessAt_ = -1;
  RemoteConfigInfo info_;
  int inFlight_ = 0;
};

}  // namespace engine
