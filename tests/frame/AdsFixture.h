#pragma once
// A headless runtime whose service stand-ins write their record to a temporary directory,
// with helpers to bring up the analytics logger and to read back what was sent.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/Services.h"
#include "engine/storage/Prefs.h"
#include "frame/GameUtility.h"
#include "frame/telemetry/FirebaseManager.h"
#include "frame/telemetry/FirebaseRemoteConfig.h"
#include "support/TestRuntime.h"

class AdsFixture : public ::testing::Test {
 protected:
  AdsFixture() : services(t.rt().GetSystem<engine::Services>()) {
    services.Configure(engine::ServiceSettings(), dir.path(), /*headless=*/true);
  }
  ~AdsFixture() override { GameUtility::ResetSettingsCache(); }

  engine::ServiceSettings& settings() { return services.settings(); }
  engine::AdFormatSettings& format(engine::AdFormat f) { return services.settings().ads.format(f); }
  void Seconds(float s, float dt = 1.0f / 60) { t.Seconds(s, dt); }
  void Frames(int n) { t.Frames(n); }
  double Now() const { return services.Now(); }

  // The analytics logger with its remote configuration, ready once the check has answered.
  FirebaseManager* Logger(bool waitReady = true) {
    t.rt().BeginBuild();
    auto* o = engine::SceneObject::Create("FirebaseManager");
    auto* logger = o->AddComponent<FirebaseManager>();
    logger->remoteConfig = o->AddComponent<FirebaseRemoteConfig>();
    t.rt().EndBuild();
    if (waitReady) Seconds(settings().analytics.checkLatency + 0.05f);
    return logger;
  }

  // Every record line (analytics events and attribution records), in order.
  std::vector<nlohmann::ordered_json> Records() const {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(dir.path() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }
  std::vector<nlohmann::ordered_json> Events(const std::string& name) const {
    std::vector<nlohmann::ordered_json> out;
    for (auto& r : Records())
      if (r["name"] == name) out.push_back(r);
    return out;
  }

  testing_support::TempDir dir;
  testing_support::TestRuntime t;
  engine::Services& services;
  engine::LogCapture log;
};
