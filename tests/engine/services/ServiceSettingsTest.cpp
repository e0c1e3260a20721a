/*
 * Checks how JSON files become ServiceSettings and that keys and ids stay out of the log. Two
 * tests write files into the temporary directory, load them, and compare the fields with the
 * built-in defaults and the captured log with the expected messages. The last test plants marked
 * keys and ids, runs the ad and analytics services with them, and searches the captured lines for
 * the marker.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ServicesFixture.h"
#include "engine/core/Log.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/Analytics.h"
#include "engine/services/InGameAds.h"

using namespace engine;

namespace {

// The temporary stream closes at the end of the statement, so the text is on disk before a loader
// opens the file. An existing file is overwritten, which lets a loop reuse one path.
void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

class ServiceSettingsTest : public ServicesFixture {};

TEST_F(ServiceSettingsTest, AFileOverridesWhatItNamesAndKeepsTheRest) {
  Write(dir.path() / "services.json", R"({
    "ads": {"formats": {"interstitial": {"fillRate": 0.25, "loadFailuresInARow": 3}}, "duration": 8, "rewardGranted": false},
    "mediation": {"unitIds": {"rewarded": "abc"}},
    "remoteConfig": {"serverValues": {"adStack": 0, "ratio": 1.5, "levels": "3|6", "on": true}, "fetchResult": "throttled"},
    "network": "none",
    "seed": 42,
    "review": {"latncy": 3}
  })");
  LogCapture capture;
  // With no file named on the command line, services.json in the data directory is used.
  ServiceSettings s = ServiceSettings::Resolve(std::nullopt, dir.path());
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  EXPECT_TRUE(capture.Contains("unknown field 'review.latncy'", LogLevel::Warning)) << "a typo is pointed out";
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  EXPECT_DOUBLE_EQ(s.ads.format(AdFormat::Interstitial).fillRate, 0.25);
  EXPECT_EQ(s.ads.format(AdFormat::Interstitial).loadFailuresInARow, 3);
  // Formats merge one by one: naming only the interstitial leaves the rewarded fill rate at its
  // default.
  EXPECT_DOUBLE_EQ(s.ads.format(AdFormat::Rewarded).fillRate, 1.0);
  EXPECT_DOUBLE_EQ(s.ads.duration, 8);
  EXPECT_FALSE(s.ads.rewardGranted);
  EXPECT_EQ(s.mediation.UnitId(AdFormat::Rewarded), "abc");
  // Compared with a fresh ServiceSettings, so the test need not repeat the default id.
  EXPECT_EQ(s.mediation.UnitId(AdFormat::Banner), ServiceSettings().mediation.UnitId(AdFormat::Banner));
  // Server values are kept as text whatever their JSON type: 0 becomes "0", 1.5 becomes "1.5" and
  // true becomes "true".
  EXPECT_EQ(s.remoteConfig.serverValues.at("adStack"), "0");
  EXPECT_EQ(s.remoteConfig.serverValues.at("ratio"), "1.5");
  EXPECT_EQ(s.remoteConfig.serverValues.at("on"), "true");
  EXPECT_EQ(s.remoteConfig.fetchResult, "throttled");
  EXPECT_EQ(s.network, NetworkReachability::NotReachable);
  EXPECT_EQ(s.seed, 42u);

  // A file named on the command line wins over the one in the data directory.
  Write(dir.path() / "other.json", R"({"ads": {"duration": 2}})");
  // services.json with its duration of 8 is still there, so reading 2 proves which file won.
  EXPECT_DOUBLE_EQ(ServiceSettings::Resolve(dir.path() / "other.json", dir.path()).ads.duration, 2);
}

TEST_F(ServiceSettingsTest, BadInputIsReportedWithFileAndFieldAndKeepsDefaults) {
  // Each case pairs a file's text with a part of the error it must cause. Nested fields are named
  // by their full dotted path.
  struct Case {
    const char* text;
    const char* expectInError;
  } cases[] = {
      {"{ not json", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {R"({"ads": {"formats": {"banner": {"fillRate": 2}}}})", "'ads.formats.banner.fillRate' must be a number from 0 to 1"},
      {R"({"ads": {"duration": "long"}})", "'ads.duration' must be a number"},
      {R"({"ads": 5})", "'ads' must be an object"},
      {R"({"network": "satellite"})", "'network' must be one of \"wifi\", \"carrier\", \"none\""},
      {R"({"remoteConfig": {"fetchResult": "maybe"}})", "'remoteConfig.fetchResult' must be one of"},
      {R"({"remoteConfig": {"serverValues": {"k": [1]}}})", "'remoteConfig.serverValues.k' must be a text, number or flag"},
      {R"({"ads": {"formats": {"rewarded": {"showFailures": -1}}}})", "'ads.formats.rewarded.showFailures' must be a whole number"},
  };
  const ServiceSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto file = dir.path() / "services.json";
    Write(file, c.text);
    // Made anew for each case, so an error logged for an earlier one cannot satisfy this check.
    LogCapture capture;
    ServiceSettings s = ServiceSettings::Load(file);
    EXPECT_TRUE(capture.Contains(file.string(), LogLevel::Error));
    EXPECT_TRUE(capture.Contains(c.expectInError, LogLevel::Error));
    EXPECT_DOUBLE_EQ(s.ads.duration, defaults.ads.duration);
    EXPECT_DOUBLE_EQ(s.ads.format(AdFormat::Banner).fillRate, 1.0);
    EXPECT_EQ(s.network, defaults.network);
  }
  LogCapture capture;
  // The result is dropped: a file that cannot be read must end in a logged error, not an
  // exception.
  ServiceSettings::Load(dir.path() / "missing.json");
  EXPECT_TRUE(capture.Contains("missing.json: cannot read", LogLevel::Error));
}

TEST_F(ServiceSettingsTest, NoKeyOrIdFromTheSettingsReachesTheLog) {
  ServiceSettings s;
  s.adNetwork.appId = "SECRET-APP-ID-1";
  s.mediation.sdkKey = "SECRET-SDK-KEY-2";
  s.inGame.apiKey = "SECRET-API-KEY-3";
  // id is a reference into the map, so assigning it changes the settings. The shared "SECRET-"
  // prefix lets one search at the end cover every planted value.
  for (auto& [format, id] : s.adNetwork.unitIds) id = "SECRET-NET-UNIT-" + format;
  for (auto& [format, id] : s.mediation.unitIds) id = "SECRET-MED-UNIT-" + format;
  // Makes the first mediation load fail, so the messages of a failed load are searched too. That
  // is why the load is repeated below.
  s.ads.format(AdFormat::Interstitial).loadFailuresInARow = 1;
  LogCapture capture;
  // Has to come before Use(), so that debug messages from configuring are captured as well.
  Log::SetMinLevel(LogLevel::Debug);
  Use(s);

  // Every service in use, with the ids passed around as the game passes them.
  services.mediation().SetSdkKey(s.mediation.sdkKey);
  services.mediation().InitializeSdk();
  services.adNetwork().Initialize({});
  Seconds(0.6f);
  const std::string medUnit = s.mediation.UnitId(AdFormat::Interstitial);
  // Hands the unit id to analytics as an event parameter, the most direct way for an id to end up
  // in a log line.
  services.mediation().interstitial.revenuePaid.Add([&](const std::string& unit, const MediationAdInfo& info) {
    services.analytics().LogEvent("ad_paid", {{"ad_unit", unit}, {"ad_network", info.networkName}});
  });
  services.mediation().LoadInterstitial(medUnit);
  services.adNetwork().LoadInterstitial(s.adNetwork.UnitId(AdFormat::Interstitial), {});
  Seconds(1.1f);
  services.mediation().LoadInterstitial(medUnit);
  Seconds(1.1f);
  services.mediation().ShowInterstitial(medUnit, "btn_home");
  Seconds(5.2f);
  InGameLaunchRecord record;
  record.apiKey = s.inGame.apiKey;
  services.inGameAds().Start(record);
  // A second start is refused while the first runs, which takes the service through that path too.
  services.inGameAds().Start(record);
  // The level is static and would otherwise stay at Debug for whatever logs next in this process.
  Log::SetMinLevel(LogLevel::Info);

  // Shows that the revenue handler ran and debug lines were captured. Without it, an empty log
  // would pass the search below.
  EXPECT_TRUE(capture.Contains("analytics: ad_paid", LogLevel::Debug));
  for (const LogLine& line : capture.Lines()) EXPECT_EQ(line.text.find("SECRET-"), std::string::npos) << line.text;
}

}  // namespace
