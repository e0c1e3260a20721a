#pragma once
// A headless runtime with the services configured for a temporary data directory.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/services/Services.h"
#include "support/TestRuntime.h"

class ServicesFixture : public ::testing::Test {
 protected:
  ServicesFixture() : services(testRuntime.rt().GetSystem<engine::Services>()) {
    services.Configure(engine::ServiceSettings(), dir.path(), /*headless=*/true);
  }
  // Reconfigures with `settings` (keeping the data directory and headless mode).
  void Use(const engine::ServiceSettings& settings) { services.Configure(settings, dir.path(), true); }
  void Seconds(float s) { testRuntime.Seconds(s); }
  void Frames(int n) { testRuntime.Frames(n); }

  std::vector<nlohmann::ordered_json> RecordLines() const {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(dir.path() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }

  testing_support::TempDir dir;
  testing_support::TestRuntime testRuntime;
  engine::Services& services;
};
