/*
 * Keeps three text maps: defaults_, fetched_ and active_. Fetch fills fetched_ after a delay,
 * Activate copies it to active_, and GetValue looks in active_ before defaults_, so fetched values
 * stay invisible until activated. Answers go through the service timeline, and inFlight_ counts
 * the fetches not yet answered.
 */
#include "engine/services/RemoteConfig.h"

#include <sstream>

#include "engine/services/ServiceTimeline.h"
#include "engine/services/Services.h"

namespace engine {

namespace {
std::string ToText(const RemoteDefault& v) {
  struct {
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      std::ostringstream s;
      // 17 significant digits are enough for a double to read back exactly, though 0.1 is then
      // written as 0.10000000000000001.
      s.precision(17);
      s << d;
      return s.str();
    }
    std::string operator()(const std::string& t) const { return t; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
  } visitor;
  return std::visit(visitor, v);
}

std::chrono::system_clock::time_point After(std::chrono::system_clock::time_point t, double seconds) {
  return t + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}
}  // namespace

void RemoteConfig::SetDefaults(const std::map<std::string, RemoteDefault>& defaults, std::function<void()> done) {
  // Defaults merge: a repeated key is overwritten, and keys from earlier calls stay.
  for (auto& [k, v] : defaults) defaults_[k] = ToText(v);
  if (done) services_.timeline().Schedule(0, std::move(done));
}

// After a success at second 100 with an expiration of 60, a call at 130 answers from the cache,
// while one at 160 goes to the server, as the age must be strictly less. An expiration of 0
// therefore bypasses the cache.
void RemoteConfig::Fetch(double cacheExpirationSeconds, std::function<void(FetchTaskState)> done) {
  const double now = services_.Now();
  ++inFlight_;
  info_.lastFetchStatus = LastFetchStatus::Pending;
  // A fresh enough earlier fetch answers from the cache, without the server.
  if (hasFetched_ && lastSuccessAt_ >= 0 && now - lastSuccessAt_ < cacheExpirationSeconds) {
    services_.timeline().Schedule(0, [this, done = std::move(done)]() mutable {
      --inFlight_;
      info_.lastFetchStatus = inFlight_ > 0 ? LastFetchStatus::Pending : LastFetchStatus::Success;
      info_.lastFetchFailureReason = FetchFailureReason::None;
      if (done) done(FetchTaskState::Completed);
    });
    return;
  }
  const auto& s = services_.settings().remoteConfig;
  services_.timeline().Schedule(s.fetchLatency, [this, done = std::move(done)]() mutable {
    const auto& s = services_.settings().remoteConfig;
    --inFlight_;
    auto utc = services_.UtcNow();
    std::string result = s.fetchResult;
    // The order decides: a running throttle wins over missing reachability, and both override the
    // result from the settings.
    if (info_.lastFetchFailureReason == FetchFailureReason::Throttled && utc < info_.throttledEndTime)
      result = "throttled";  // the service keeps refusing until the throttle ends
    else if (services_.Reachability() == NetworkReachability::NotReachable)
      result = "failure";

    FetchTaskState state = FetchTaskState::Completed;
    if (result == "success") {
      fetched_ = s.serverValues;
      hasFetched_ = true;
      lastSuccessAt_ = services_.Now();
      info_.fetchTime = utc;
      info_.lastFetchFailureReason = FetchFailureReason::None;
      info_.lastFetchStatus = LastFetchStatus::Success;
    } else if (result == "throttled") {
      // A refusal during a running throttle must not extend it: with 60 seconds from time 0, a
      // fetch at 30 leaves the end at 60, not 90.
      if (info_.lastFetchFailureReason != FetchFailureReason::Throttled || utc >= info_.throttledEndTime)
        info_.throttledEndTime = After(utc, s.throttleSeconds);
      info_.lastFetchFailureReason = FetchFailureReason::Throttled;
      info_.lastFetchStatus = LastFetchStatus::Failure;
      state = FetchTaskState::Faulted;
    } else if (result == "pending") {
      // The service has not answered: the task ends, the status stays pending.
      info_.lastFetchStatus = LastFetchStatus::Pending;
    } else {
      info_.lastFetchFailureReason = FetchFailureReason::Error;
      info_.lastFetchStatus = LastFetchStatus::Failure;
      state = FetchTaskState::Faulted;
    }
    // Another fetch still on its way keeps the status pending.
    if (inFlight_ > 0) info_.lastFetchStatus = LastFetchStatus::Pending;
    // Called last, so the callback reads settled info and may start another fetch.
    if (done) done(state);
  });
}

void RemoteConfig::Activate(std::function<void(bool)> done) {
  // Compared before the next line makes the two maps equal.
  bool changed = hasFetched_ && active_ != fetched_;
  if (hasFetched_) active_ = fetched_;
  if (done) services_.timeline().Schedule(0, [done = std::move(done), changed] { done(changed); });
}

RemoteConfigValue RemoteConfig::GetValue(const std::string& key) const {
  if (auto it = active_.find(key); it != active_.end()) return {it->second, RemoteValueSource::Remote};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, RemoteValueSource::Default};
  // An unknown key gives empty text with the source Static.
  return {};
}

std::vector<std::string> RemoteConfig::Keys() const {
  std::vector<std::string> out;
  for (auto& [k, v] : defaults_) out.push_back(k);
  for (auto& [k, v] : active_)
    if (!defaults_.count(k)) out.push_back(k);
  return out;
}

}  // namespace engine
