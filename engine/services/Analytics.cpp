/*
 * Turns events into JSON records and a masked debug line, and keeps the user id, user properties
 * and secrets behind one mutex. LogEvent holds the lock only while it copies the user fields in,
 * and must release it before logging, because Redact takes the same non-recursive mutex.
 */
#include "engine/services/Analytics.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/services/ServiceRecordFile.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/ServiceTimeline.h"
#include "engine/services/Services.h"
#include "engine/tasks/MainThreadExecutor.h"

namespace engine {

// The status is read now and carried to the callback, so settings changed during the latency do
// not alter the answer.
void Analytics::CheckDependencies(std::function<void(const DependencyStatus&)> then) {
  DependencyStatus status{services_.settings().analytics.dependencyStatus};
  services_.timeline().Schedule(services_.settings().analytics.checkLatency,
                                [status, then = std::move(then)] {
                                  if (then) then(status);
                                });
}

void Analytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

void Analytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  if (name.empty()) {
    Log::Warning("analytics: an event without a name was dropped");
    return;
  }
  nlohmann::ordered_json line;
  line["name"] = std::string(name);
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  std::ostringstream echo;
  echo << "analytics: " << name;
  // Level 3 and mode hard echo as " {level=3, mode=hard}". A repeated name overwrites the earlier
  // value in the record, while the echo shows both.
  for (const AnalyticsParameter& p : parameters) {
    echo << (params.empty() ? " {" : ", ") << p.name << '=';
    std::visit(
        [&](const auto& v) {
          params[p.name] = v;
          echo << v;
        },
        p.value);
  }
  if (!params.empty()) echo << '}';
  line["parameters"] = std::move(params);
  line["time"] = services_.Now();
  line["thread"] = services_.mainThread().IsMainThread() ? "main" : "other";
  {
    std::lock_guard lock(mutex_);
    if (!userId_.empty()) line["user_id"] = userId_;
    if (!userProperties_.empty()) line["user_properties"] = userProperties_;
  }
  services_.records().Append(line);
  Log::Debug(Redact(echo.str()));
}

void Analytics::SetUserId(std::string id) {
  std::lock_guard lock(mutex_);
  userId_ = std::move(id);
}

// An empty value removes the property.
void Analytics::SetUserProperty(std::string name, std::string value) {
  std::lock_guard lock(mutex_);
  if (value.empty())
    userProperties_.erase(name);
  else
    userProperties_[std::move(name)] = std::move(value);
}

std::string Analytics::UserId() const {
  std::lock_guard lock(mutex_);
  return userId_;
}

std::map<std::string, std::string> Analytics::UserProperties() const {
  std::lock_guard lock(mutex_);
  return userProperties_;
}

void Analytics::SetSecrets(std::vector<std::string> secrets) {
  std::lock_guard lock(mutex_);
  secrets_ = std::move(secrets);
}

std::string Analytics::Redact(std::string text) const {
  std::lock_guard lock(mutex_);
  for (const std::string& s : secrets_) {
    // An empty string matches everywhere, so the loop below would insert masks without end.
    if (s.empty()) continue;
    // The search resumes after the three asterisks, so a secret made of asterisks cannot match its
    // own mask forever.
    for (size_t at = text.find(s); at != std::string::npos; at = text.find(s, at + 3))
      text.replace(at, s.size(), "***");
  }
  return text;
}

}  // namespace engine
