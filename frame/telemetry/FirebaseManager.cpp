/*
 * Turns typed calls into named analytics events with parameter lists. Awake starts the SDK's
 * dependency check, and its answer arrives in OnDependencies, the one place that sets the ready
 * flag. The typed operations build their parameters and pass them to Send, which holds the ready
 * gate for them; LogEvent and the two user setters test the flag themselves because they call the
 * SDK directly. Both revenue events share SendRevenue, so they differ only in the event name.
 */
#include "frame/telemetry/FirebaseManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "frame/GameUtility.h"

using engine::AnalyticsParameter;
using engine::Log;

void FirebaseManager::Awake() {
  instance = this;
  // The check may answer after this component has been destroyed, so the callback holds a Ref and
  // tests it instead of capturing the bare pointer.
  engine::Ref<FirebaseManager> self(this);
  engine::Services::Get().analytics().CheckDependencies([self](const engine::DependencyStatus& status) {
    if (self) self->OnDependencies(status.name, status.available());
  });
  // The logger has to outlive the scene that created it, because the ready flag lives in this
  // object and a new one would start out not ready.
  engine::DontDestroyOnLoad(gameObject());
}

void FirebaseManager::OnDependencies(const std::string& status, bool available) {
  // A failed check leaves the flag false and returns before the remote configuration starts, so
  // that run gets neither cached nor fetched remote values through this path, and OnFirebaseReady
  // is not called.
  if (!available) {
    Log::Error("Could not resolve all Firebase dependencies: ", status);
    return;
  }
  firebaseIsReady = true;
  // The order matters: Initialize reads the cached values before it returns, so a listener of
  // OnFirebaseReady already sees those and not just the built-in defaults. The fetched values may
  // come later.
  if (remoteConfig) remoteConfig->Initialize();
  if (OnFirebaseReady) OnFirebaseReady();
}

void FirebaseManager::Send(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (!firebaseIsReady) return;
  engine::Services::Get().analytics().LogEvent(name, parameters);
}

bool FirebaseManager::LogEvent(const std::string& name) {
  if (!firebaseIsReady) return false;
  engine::Services::Get().analytics().LogEvent(name);
  return true;
}

void FirebaseManager::LogEventClick(const std::string& type, const std::string& screen) {
  Send("btn_click", {{"type", type}, {"screen", screen}});
}

void FirebaseManager::LogEventControl(const std::string& type, const std::string& objectname) {
  Send("control_click", {{"type", type}, {"object", objectname}});
}

void FirebaseManager::LogEventSpawn(const std::string& position) { Send("spawn", {{"position", position}}); }

void FirebaseManager::LogEventInterstitialAd(const std::string& position) {
  Send("ad_impression_interstitial", {{"position", position}});
}

void FirebaseManager::LogEventRewardedAd(const std::string& position) {
  Send("ad_impression_rewarded", {{"position", position}});
}

void FirebaseManager::SendRevenue(const std::string& name, const std::string& position, const std::string& ad_unit,
                                  const std::string& ad_network, const std::string& ad_format, double revenue,
                                  const std::string& currency) {
  // The reports' own parameter order, not the arguments'.
  Send(name, {{"position", position},
              {"ad_unit", ad_unit},
              {"ad_format", ad_format},
              {"ad_network", ad_network},
              {"currency", currency},
              {"value", revenue}});
}

void FirebaseManager::LogEventAdsRevenue(const std::string& position, const std::string& ad_unit,
                                         const std::string& ad_network, const std::string& ad_format,
                                         double revenue, const std::string& currency) {
  SendRevenue("ad_paid", position, ad_unit, ad_network, ad_format, revenue, currency);
}

void FirebaseManager::LogEventAdsRevenue_Adverty(const std::string& position, const std::string& ad_unit,
                                                 const std::string& ad_network, const std::string& ad_format,
                                                 double revenue, const std::string& currency) {
  SendRevenue("ad_paid_adverty", position, ad_unit, ad_network, ad_format, revenue, currency);
}

void FirebaseManager::LogEventAdsImpression(const std::string& position, const std::string& ad_format,
                                            double revenue, const std::string& currency) {
  // Send would drop the event anyway; this early return also keeps the log line below from
  // reporting an impression that was not sent.
  if (!firebaseIsReady) return;
  Send("ad_impr", {{"position", position}, {"ad_format", ad_format}, {"currency", currency}, {"value", revenue}});
  Log::Warning(position, "|", ad_format, "|", revenue);
}

void FirebaseManager::LogEventStageComplete(const std::string& name) { Send("stage_complete", {{"name", name}}); }

void FirebaseManager::LogResource(int amount, const std::string& name, const std::string& reason) {
  // The sign picks the event and also stays in the amount, which is sent as text: -50 gives
  // "currency_lose" with "-50", while 50 and 0 both give "currency_gain".
  Send(amount < 0 ? "currency_lose" : "currency_gain",
       {{"amount", std::to_string(amount)}, {"name", name}, {"reason", reason}});
}

// This three-argument overload sends one fixed event name with the level as a number. The
// four-argument overload below puts the level into the event name and sends it as text, so adding
// or dropping an argument at a call changes which event is reported.
void FirebaseManager::LogEventLevelComplete(int level, double duration, bool isLose) {
  Send("level_finish", {{"level", level}, {"duration", duration}, {"result", isLose ? "lose" : "win"}});
}

void FirebaseManager::LogEventLevelStart(int level) { Send("level_start", {{"level", level}}); }

void FirebaseManager::LogEventBossStart(int bossIndex) {
  // Boss indices count from 0 and reported levels from 1, so index 0 is sent as level 1. Widening
  // before the addition keeps the largest int from overflowing.
  Send("boss_start", {{"level", static_cast<int64_t>(bossIndex) + 1}});
}

void FirebaseManager::LogEventBossComplete(int bossIndex, double duration, bool isLose) {
  Send("boss_finish", {{"level", static_cast<int64_t>(bossIndex) + 1},
                       {"duration", duration},
                       {"result", isLose ? "lose" : "win"}});
}

void FirebaseManager::LogEventLevelComplete(int level, double duration, bool start, bool isLose) {
  const std::string levelText = GameUtility::ToLevel(level);
  // When start is set it decides the name alone and isLose is not looked at; otherwise isLose
  // chooses between the "lose_" and "win_" prefixes. The level text comes from
  // GameUtility::ToLevel, whereas the "level" parameter is the plain number.
  const std::string name = start ? "start_" + levelText : (isLose ? "lose_" : "win_") + levelText;
  Send(name, {{"level", std::to_string(level)},
              {"action", start ? "start" : "finish"},
              {"duration", duration},
              {"state", isLose ? "lose" : "win"}});
}

void FirebaseManager::LogEventUnlock(const std::string& type, const std::string& id, const std::string& currency) {
  Send("unlock", {{"type", type}, {"id", id}, {"currency", currency}});
}

void FirebaseManager::LogEventError(const std::string& name, const std::string& message) {
  // The caller's name becomes the event name itself, and only the message travels as a parameter.
  Send(name, {{"message", message}});
}

void FirebaseManager::SetUserId(const std::string& userId) {
  // An id given before the logger is ready is not remembered, so it has to be set again once
  // OnFirebaseReady has fired. The same holds for user properties.
  if (firebaseIsReady) engine::Services::Get().analytics().SetUserId(userId);
}

void FirebaseManager::SetUserProperty(const std::string& key, const std::string& value) {
  if (firebaseIsReady) engine::Services::Get().analytics().SetUserProperty(key, value);
}
