#pragma once
// The analytics stand-in: a dependency check that answers later on the main loop, named events
// with typed parameters, a user id and user properties. Events go to `<data>/analytics.jsonl`
// (name, parameters in order, time, and "thread": "main" or "other", the caller's) and to the
// log at debug level. Safe from any thread.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/AnalyticsParameter.h"

namespace engine {

class Services;

struct DependencyStatus {
  std::string name;  // "available", or why not
  bool available() const { return name == "available"; }
};

class Analytics {
 public:
  explicit Analytics(Services& services) : services_(services) {}

  // Checks (and "fixes") the SDK's dependencies; `then` runs on the main loop with the status.
  void CheckDependencies(std::function<void(const DependencyStatus&)> then);

  void LogEvent(std::string_view name);
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
  void SetUserId(std::string id);
  void SetUserProperty(std::string name, std::string value);
  std::string UserId() const;
  std::map<std::string, std::string> UserProperties() const;

  // Text that the log echo masks (keys and ids from the settings).
  void SetSecrets(std::vector<std::string> secrets);
  // Masks every secret inside `text`.
  std::string Redact(std::string text) const;

 private:
  Services& services_;
  mutable std::mutex mutex_;
  std::string userId_;
  std::map<std::string, std::string> userProperties_;
  std::vector<std::string> secrets_;
};

}  // namespace engine
