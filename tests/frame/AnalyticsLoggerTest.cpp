/*
 * Sends events through a FirebaseManager and reads them back from the record file in the fixture's
 * temporary directory, so the checks cover what was really written. The logger accepts events only
 * after its dependency check has answered, and that answer takes simulated time to arrive. The
 * first test waits for it and goes through a table of calls; the other two cover the time before
 * the answer and an answer that is a failure.
 */
#include <functional>

#include "AdsFixture.h"

namespace {

using Json = nlohmann::ordered_json;

struct AnalyticsLogger : AdsFixture {};

// One row is a call and the single record it must produce. The call is a std::function so that
// rows can use methods with different signatures.
struct EventCase {
  const char* what;
  std::function<void(FirebaseManager&)> send;
  const char* name;
  const char* parameters;  // JSON, in the order sent
};

TEST_F(AnalyticsLogger, EventsCarryTheirNamesAndParametersInOrderWithTheirTypes) {
  FirebaseManager* logger = Logger();
  ASSERT_TRUE(logger->IsReady());
  // The rows fix rules that are easy to break. The sign of a resource amount picks the event, with
  // 0 counted as a gain, and the amount is sent as text. Boss numbers go out one higher than
  // passed, so 1 is sent as 2. In the three-argument level call false means "win", while in the
  // four-argument one the third value false means "lose" and the fourth picks finish or start.
  // Revenue takes the network before the format but sends the format first.
  const EventCase cases[] = {
      {"empty click type", [](FirebaseManager& f) { f.LogEventClick("", "game"); }, "btn_click",
       R"({"type":"","screen":"game"})"},
      {"control", [](FirebaseManager& f) { f.LogEventControl("punch", "human_1"); }, "control_click",
       R"({"type":"punch","object":"human_1"})"},
      {"spawn", [](FirebaseManager& f) { f.LogEventSpawn("human_a_3"); }, "spawn", R"({"position":"human_a_3"})"},
      {"interstitial impression", [](FirebaseManager& f) { f.LogEventInterstitialAd("btn_home"); },
       "ad_impression_interstitial", R"({"position":"btn_home"})"},
      {"revenue: parameters in the report's order",
       [](FirebaseManager& f) { f.LogEventAdsRevenue("pos", "unit", "net", "fmt", 0.25, "usd"); }, "ad_paid",
       R"({"position":"pos","ad_unit":"unit","ad_format":"fmt","ad_network":"net","currency":"usd","value":0.25})"},
      {"revenue without a position",
       [](FirebaseManager& f) { f.LogEventAdsRevenue("", "unit", "net", "banner", 0.5, "usd"); }, "ad_paid",
       R"({"position":"","ad_unit":"unit","ad_format":"banner","ad_network":"net","currency":"usd","value":0.5})"},
      {"impression", [](FirebaseManager& f) { f.LogEventAdsImpression("p", "rewarded", 0.5, "usd"); }, "ad_impr",
       R"({"position":"p","ad_format":"rewarded","currency":"usd","value":0.5})"},
      {"resource 0 is a gain", [](FirebaseManager& f) { f.LogResource(0, "Coin", "shop"); }, "currency_gain",
       R"({"amount":"0","name":"Coin","reason":"shop"})"},
      {"resource below 0 is a loss", [](FirebaseManager& f) { f.LogResource(-5, "Gem", "unlock"); },
       "currency_lose", R"({"amount":"-5","name":"Gem","reason":"unlock"})"},
      {"level finish", [](FirebaseManager& f) { f.LogEventLevelComplete(3, 1.5, false); }, "level_finish",
       R"({"level":3,"duration":1.5,"result":"win"})"},
      {"boss 0 is level 1", [](FirebaseManager& f) { f.LogEventBossStart(0); }, "boss_start", R"({"level":1})"},
      {"boss finish", [](FirebaseManager& f) { f.LogEventBossComplete(1, 2.0, true); }, "boss_finish",
       R"({"level":2,"duration":2.0,"result":"lose"})"},
      {"level text padded", [](FirebaseManager& f) { f.LogEventLevelComplete(7, 2.5, false, true); }, "lose_007",
       R"({"level":"7","action":"finish","duration":2.5,"state":"lose"})"},
      {"level start", [](FirebaseManager& f) { f.LogEventLevelComplete(42, 0.0, true, false); }, "start_042",
       R"({"level":"42","action":"start","duration":0.0,"state":"win"})"},
      {"unlock", [](FirebaseManager& f) { f.LogEventUnlock("map", "2", "ads"); }, "unlock",
       R"({"type":"map","id":"2","currency":"ads"})"},
      {"error", [](FirebaseManager& f) { f.LogEventError("load_error", "no scene"); }, "load_error",
       R"({"message":"no scene"})"},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted before the call, so that the check below catches both a dropped event and one sent
    // twice.
    size_t before = Records().size();
    c.send(*logger);
    auto records = Records();
    ASSERT_EQ(records.size(), before + 1);
    // The newest record is last because the file is read in the order written. The reference
    // points into the local vector, which therefore has to stay alive through the checks.
    const Json& sent = records.back();
    EXPECT_EQ(sent["name"], c.name);
    // Compared as text so the order and the integer/float distinction both count.
    EXPECT_EQ(sent["parameters"].dump(), Json::parse(c.parameters).dump());
  }
}

TEST_F(AnalyticsLogger, NothingIsSentOrQueuedBeforeTheCheckAnswers) {
  FirebaseManager* logger = Logger(/*waitReady=*/false);
  // No simulated time has passed since the logger was built, so the check cannot have answered and
  // LogEvent reports the refusal by returning false.
  EXPECT_FALSE(logger->LogEvent("Open_Game"));
  logger->LogEventClick("settings", "game");
  // Long enough for the check to answer, as the accepted event further down shows.
  Seconds(0.5f);
  EXPECT_TRUE(Records().empty()) << "an event from before the check is dropped, not sent late";
  EXPECT_TRUE(logger->LogEvent("Open_Game"));
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0]["name"], "Open_Game");
}

TEST_F(AnalyticsLogger, AFailedCheckDropsEverythingAndLeavesTheBuiltInValues) {
  // A stored 0 would turn IsUsingAdmob false if it were read, so the true expected at the end
  // proves that the stored value was left alone.
  engine::Prefs::SetInt("isUsingAdmob", 0);
  // Has to be set before Logger(), which builds the manager and lets the check run to its answer.
  settings().analytics.dependencyStatus = "missing";
  FirebaseManager* logger = Logger();
  EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: missing", engine::LogLevel::Error));
  EXPECT_FALSE(logger->IsReady());
  EXPECT_FALSE(logger->LogEvent("Open_Game"));
  logger->LogEventSpawn("x");
  // Extra time in which an event that had been queued by mistake would show up in the records.
  Seconds(2);
  EXPECT_TRUE(Records().empty());
  EXPECT_TRUE(FirebaseRemoteConfig::IsUsingAdmob()) << "the cache is not even read";
  EXPECT_FALSE(log.Contains("Fetching data..."));
}

}  // namespace
