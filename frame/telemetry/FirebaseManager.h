#pragma once
// The analytics event logger: every analytics event of the game goes through here, each with
// its own typed operation that builds the parameter list. Until the analytics SDK has passed
// its dependency check (and for the whole run if it fails it) every event is dropped; nothing
// is queued. Becoming ready starts the remote configuration.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/AnalyticsParameter.h"
#include "frame/telemetry/FirebaseRemoteConfig.h"

class FirebaseManager : public engine::Component {
 public:
  // The logger; set when it is created (a later logger replaces it).
  static inline engine::Ref<FirebaseManager> instance;

  engine::Ref<FirebaseRemoteConfig> remoteConfig;
  std::function<void()> OnFirebaseReady;

  void Awake() override;
  bool IsReady() const { return firebaseIsReady; }

  // Whether the event went to the SDK (the logger was ready).
  bool LogEvent(const std::string& name);
  void LogEventClick(const std::string& type, const std::string& screen);
  void LogEventControl(const std::string& type, const std::string& objectname);
  void LogEventSpawn(const std::string& position);
  void LogEventInterstitialAd(const std::string& position);
  void LogEventRewardedAd(const std::string& position);
  void LogEventAdsRevenue(const std::string& position, const std::string& ad_unit, const std::string& ad_network,
                          const std::string& ad_format, double revenue, const std::string& currency);
  void LogEventAdsRevenue_Adverty(const std::string& position, const std::string& ad_unit,
                                  const std::string& ad_network, const std::string& ad_format, double revenue,
                                  const std::string& currency);
  void LogEventAdsImpression(const std::string& position, const std::string& ad_format, double revenue,
                             const std::string& currency);
  void LogEventStageComplete(const std::string& name);
  void LogResource(int amount, const std::string& name, const std::string& reason);
  void LogEventLevelComplete(int level, double duration, bool isLose);
  void LogEventLevelStart(int level);
  void LogEventBossStart(int bossIndex);
  void LogEventBossComplete(int bossIndex, double duration, bool isLose);
  void LogEventLevelComplete(int level, double duration, bool start, bool isLose);
  void LogEventUnlock(const std::string& type, const std::string& id, const std::string& currency);
  void LogEventError(const std::string& name, const std::string& message);
  void SetUserId(const std::string& userId);
  void SetUserProperty(const std::string& key, const std::string& value);

 private:
  void OnDependencies(const std::string& status, bool available);
  void Send(const std::string& name, const std::vector<engine::AnalyticsParameter>& parameters);
  void SendRevenue(const std::string& name, const std::string& position, const std::string& ad_unit,
                   const std::string& ad_network, const std::string& ad_format, double revenue,
                   const std::string& currency);

  bool firebaseIsReady = false;
};
