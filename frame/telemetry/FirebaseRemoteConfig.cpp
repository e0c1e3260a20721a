/*
 * Moves the remote values through three stages: built-in defaults, cached preferences, then
 * fetched values. Initialize does the first two at once and starts the fetch, whose answer reaches
 * OnFetched and, on success, ApplyFetched, which also writes the cache for the next run. Both
 * stages end with Sanitize and then ParseLevels, so readers of the shared Values get checked
 * numbers and a level list that matches its text. The values belong to the run and not to the
 * component, so they stay readable if the component goes away.
 */
#include "frame/telemetry/FirebaseRemoteConfig.h"

#include <chrono>
#include <climits>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "engine/storage/Prefs.h"
#include "frame/telemetry/RunState.h"

using engine::Log;

namespace {

using Values = FirebaseRemoteConfig::Values;

// Ties a key to the member it fills, so that one loop can serve all the float values.
struct FloatKey {
  const char* key;
  float Values::*field;
};

// Cache reading, the service's defaults, fetching, the finite check and cache writing all loop
// over this table. A new float value needs a field in Values and a row here; without the row it
// would keep its built-in default. The selector and the level text have other types and are
// handled separately at each of those steps.
constexpr FloatKey kFloatKeys[] = {
    {"nativeRefresh_Interval", &Values::nativeRefresh_Interval},
    {"waitAdsStartDelay", &Values::waitAdsStartDelay},
    {"unlockPopup_Interval", &Values::unlockPopup_Interval},
    {"interstitialAd_Interval", &Values::interstitialAd_Interval},
    {"interstitialAdRewarded_Interval", &Values::interstitialAdRewarded_Interval},
    {"interstitialAd_MinReloadFailedDelay", &Values::interstitialAd_MinReloadFailedDelay},
    {"interstitialAd_MaxReloadFailedDelay", &Values::interstitialAd_MaxReloadFailedDelay},
    {"rewardedAd_MinReloadFailedDelay", &Values::rewardedAd_MinReloadFailedDelay},
    {"rewardedAd_MaxReloadFailedDelay", &Values::rewardedAd_MaxReloadFailedDelay},
};
constexpr const char* kIsUsingAdmob = "isUsingAdmob";
constexpr const char* kShowRateLevelData = "showRateLevelData";

// The whole text as a finite number, or nothing.
bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // strtod also accepts words such as "inf" and "nan", and returns infinity on overflow, so the
  // finite check is needed besides the test that something was read.
  if (end == text.c_str() || !std::isfinite(v)) return false;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  // Trailing blanks are allowed but nothing else: "40 " gives 40, while "40s" is refused instead
  // of being read as 40.
  if (*end) return false;
  out = v;
  return true;
}

std::string UtcText(std::chrono::system_clock::time_point t) {
  std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

void SanitizeBounds(float& min, float& max, float defMin, float defMax, const char* which, const char* source) {
  // The two bounds are judged and replaced as a pair, since one default next to one remote value
  // could still be crossed: 10..5 becomes the default pair, not 10..128. The warning comes before
  // the assignment so that it shows the refused values.
  if (std::isfinite(min) && std::isfinite(max) && min >= 1 && max >= min) return;
  Log::Warning("remote config (", source, "): ", which, " reload back-off ", min, "..", max,
               " is unusable; using ", defMin, "..", defMax);
  min = defMin;
  max = defMax;
}

}  // namespace

// Every caller in a run gets the same object, so a change made through this reference is seen
// everywhere.
FirebaseRemoteConfig::Values& FirebaseRemoteConfig::values() { return RunState<Values>::Get(); }

void FirebaseRemoteConfig::ParseLevels(Values& v) {
  // Parsing runs once for the cache and again after a successful fetch, so the old list has to go
  // first or the levels would pile up.
  v.showRateLevels.clear();
  const std::string& text = v.showRateLevelData;
  size_t start = 0;
  for (;;) {
    size_t bar = text.find('|', start);
    std::string piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    char* end = nullptr;
    // strtol reports overflow through errno but never clears it, so an earlier error would
    // otherwise spoil a good piece.
    errno = 0;
    long n = piece.empty() ? 0 : std::strtol(piece.c_str(), &end, 10);
    // The whole piece must be a number that fits an int; the range test matters where long is
    // wider than int. "3||x|14" gives 3 and 14, as the empty piece and "x" are skipped.
    if (!piece.empty() && end && *end == '\0' && errno == 0 && n >= INT_MIN && n <= INT_MAX)
      v.showRateLevels.push_back(static_cast<int>(n));
    // The test comes after the piece is handled, so the last piece, which has no bar behind it, is
    // still taken.
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
}

void FirebaseRemoteConfig::Sanitize(Values& v, const char* source) {
  const Values defaults;
  // Single values are repaired before the pairs are checked. A minimum that is not a number
  // becomes 2 first, so with a maximum of 64 the pair 2..64 is kept; with a maximum of 1.5 the
  // pair is crossed and both fall back.
  for (const FloatKey& k : kFloatKeys) {
    if (std::isfinite(v.*k.field)) continue;
    Log::Warning("remote config (", source, "): \"", k.key, "\" is not a number; using ", defaults.*k.field);
    v.*k.field = defaults.*k.field;
  }
  SanitizeBounds(v.interstitialAd_MinReloadFailedDelay, v.interstitialAd_MaxReloadFailedDelay,
                 defaults.interstitialAd_MinReloadFailedDelay, defaults.interstitialAd_MaxReloadFailedDelay,
                 "interstitial", source);
  SanitizeBounds(v.rewardedAd_MinReloadFailedDelay, v.rewardedAd_MaxReloadFailedDelay,
                 defaults.rewardedAd_MinReloadFailedDelay, defaults.rewardedAd_MaxReloadFailedDelay, "rewarded",
                 source);
}

void FirebaseRemoteConfig::Initialize() {
  Values& v = values();
  // The cache, with what the fields hold now as the fallback.
  for (const FloatKey& k : kFloatKeys) v.*k.field = engine::Prefs::GetFloat(k.key, v.*k.field);
  v.showRateLevelData = engine::Prefs::GetString(kShowRateLevelData, v.showRateLevelData);
  v.isUsingAdmob = engine::Prefs::GetInt(kIsUsingAdmob, v.isUsingAdmob);
  // Cleaning comes before the values are handed to the service below, so a damaged cache entry
  // does not become one of its defaults.
  Sanitize(v, "cache");
  ParseLevels(v);

  // So the in-app defaults are the last run's fetched values where there was one.
  std::map<std::string, engine::RemoteDefault> defaults;
  for (const FloatKey& k : kFloatKeys) defaults[k.key] = static_cast<double>(v.*k.field);
  defaults[kShowRateLevelData] = v.showRateLevelData;
  defaults[kIsUsingAdmob] = static_cast<int64_t>(v.isUsingAdmob);
  auto& remote = engine::Services::Get().remoteConfig();
  remote.SetDefaults(defaults);
  Log::Info("RemoteConfig configured and ready!: ");

  Log::Info("Fetching data...");
  engine::Ref<FirebaseRemoteConfig> self(this);
  // The answer comes through a callback, by which time this component may be gone; then nothing is
  // applied and the cached values stay in force.
  remote.Fetch(0, [self](engine::FetchTaskState state) {
    if (self) self->OnFetched(state);
  });
}

void FirebaseRemoteConfig::OnFetched(engine::FetchTaskState state) {
  // The task state is only logged. What happens next depends on the service's last fetch status
  // below.
  switch (state) {
    case engine::FetchTaskState::Cancelled: Log::Info("Fetch canceled."); break;
    case engine::FetchTaskState::Faulted: Log::Info("Fetch encountered an error."); break;
    case engine::FetchTaskState::Completed: Log::Info("Fetch completed successfully!"); break;
  }
  auto& remote = engine::Services::Get().remoteConfig();
  const engine::RemoteConfigInfo& info = remote.Info();
  Values& v = values();
  const long long frame = engine::Time::frameCount();
  switch (info.lastFetchStatus) {
    case engine::LastFetchStatus::Success:
      // Fetched values become readable only once activated, so this has to come before
      // ApplyFetched. The listener is called last and therefore sees the new values.
      remote.Activate();
      Log::Info("Remote data loaded and ready (last fetch time ", UtcText(info.fetchTime), ").", frame);
      ApplyFetched();
      if (v.OnFetchCompleted) v.OnFetchCompleted(true);
      break;
    case engine::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled)
        Log::Info("Fetch throttled until ", UtcText(info.throttledEndTime), frame);
      else if (info.lastFetchFailureReason == engine::FetchFailureReason::Error)
        Log::Info("Fetch failed for unknown reason", frame);
      // Without a successful fetch the values from Initialize stay as they are and isDataFetched
      // is not set; the listener is told false so that it need not wait on.
      if (v.OnFetchCompleted) v.OnFetchCompleted(false);
      break;
    case engine::LastFetchStatus::Pending:
    case engine::LastFetchStatus::NoFetchYet:
      Log::Info("Latest Fetch call still pending.", frame);
      if (v.OnFetchCompleted) v.OnFetchCompleted(false);
      break;
  }
  Log::Info("is using admob: ", values().isUsingAdmob);
}

void FirebaseRemoteConfig::ApplyFetched() {
  auto& remote = engine::Services::Get().remoteConfig();
  Values& v = values();
  const Values defaults;
  for (const FloatKey& k : kFloatKeys) {
    double d = 0;
    const std::string text = remote.GetValue(k.key).AsString();
    // The second check catches numbers that fit a double but not a float, such as 1e300. An
    // unusable text falls back to the built-in default, not to the cached value.
    if (ParseNumber(text, d) && std::isfinite(static_cast<float>(d))) {
      v.*k.field = static_cast<float>(d);
    } else {
      Log::Warning("remote config: \"", k.key, "\" = \"", text, "\" is not a number; using ", defaults.*k.field);
      v.*k.field = defaults.*k.field;
    }
  }
  v.showRateLevelData = remote.GetValue(kShowRateLevelData).AsString();
  double selector = 0;
  const std::string selectorText = remote.GetValue(kIsUsingAdmob).AsString();
  // The selector is cut to a whole number, so "1.9" selects 1 and "0.7" selects 0. The range is
  // tested before the cast because converting a double outside the int range is undefined.
  if (ParseNumber(selectorText, selector) && std::trunc(selector) >= INT_MIN && std::trunc(selector) <= INT_MAX) {
    v.isUsingAdmob = static_cast<int>(std::trunc(selector));
  } else {
    Log::Warning("remote config: \"", kIsUsingAdmob, "\" = \"", selectorText, "\" is unusable; using ",
                 defaults.isUsingAdmob);
    v.isUsingAdmob = defaults.isUsingAdmob;
  }
  Sanitize(v, "fetch");
  ParseLevels(v);

  // Saved only after Sanitize, so the cache holds the repaired values and the next run starts from
  // them.
  for (const FloatKey& k : kFloatKeys) engine::Prefs::SetFloat(k.key, v.*k.field);
  engine::Prefs::SetString(kShowRateLevelData, v.showRateLevelData);
  engine::Prefs::SetInt(kIsUsingAdmob, v.isUsingAdmob);
  v.isDataFetched = true;
}
