/*
 * Sends events through analytics and attribution and reads them back as parsed JSON records, one
 * per line. Both senders write to the same record, so tests can rely on their shared order. User
 * id and properties are state that applies to events logged after they are set. Events may come
 * from any thread, while the dependency check answers on the main loop once time has advanced.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ServicesFixture.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"

using namespace engine;

namespace {

class AnalyticsTest : public ServicesFixture {};

TEST_F(AnalyticsTest, DependencyCheckAnswersLaterOnTheMainLoopWithItsStatus) {
  // The second status shows that an unknown or failing name is passed through unchanged, and that
  // just "available" counts as available.
  for (const char* status : {"available", "unavailable_update_required"}) {
    SCOPED_TRACE(status);
    ServiceSettings s;
    s.analytics.dependencyStatus = status;
    Use(s);
    std::optional<DependencyStatus> got;
    std::thread::id on;
    services.analytics().CheckDependencies([&](const DependencyStatus& d) {
      got = d;
      on = std::this_thread::get_id();
    });
    // The callback must not run inside CheckDependencies, so callers can finish their own setup
    // first.
    EXPECT_FALSE(got);
    Seconds(0.3f);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->name, status);
    EXPECT_EQ(got->available(), std::string(status) == "available");
    EXPECT_EQ(on, std::this_thread::get_id());
  }
}

TEST_F(AnalyticsTest, EventsAreJsonLinesWithParametersInOrderAndTypesKept) {
  LogCapture capture;
  // The readable copy of an event is logged at Debug, so the level is lowered for these calls and
  // set back to Info afterwards to leave later tests unaffected.
  Log::SetMinLevel(LogLevel::Debug);
  Seconds(1.0f);
  services.analytics().LogEvent("Open_Game");
  services.analytics().SetUserId("player-1");
  services.analytics().SetUserProperty("theme", "dark");
  // The values are picked to expose lossy conversion: 2.0 could turn into an integer, and
  // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992.
  services.analytics().LogEvent("ad_paid", {{"position", "btn_home"},
                                            {"value", 2.0},
                                            {"ad_unit", "interstitial_ad_unit"},
                                            {"level", int64_t{9007199254740993}},
                                            {"count", 7},
                                            {"note", "quote \" and \xc3\xa9"}});
  services.attribution().TrackAdRevenue({AdRevenueRecord::kSourceMediation, 0.004, "USD", "net", "unit", "btn_home"});
  Log::SetMinLevel(LogLevel::Info);

  auto lines = RecordLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["name"], "Open_Game");
  EXPECT_TRUE(lines[0]["parameters"].empty());
  EXPECT_NEAR(lines[0]["time"].get<double>(), 1.0, 0.02);
  // The id was set after this event, and earlier lines are not given it later.
  EXPECT_FALSE(lines[0].contains("user_id"));

  const auto& p = lines[1]["parameters"];
  std::vector<std::string> order;
  for (auto& [k, v] : p.items()) order.push_back(k);
  // An object type that sorts its keys would put ad_unit first, so this guards the insertion
  // order.
  EXPECT_EQ(order, (std::vector<std::string>{"position", "value", "ad_unit", "level", "count", "note"}));
  EXPECT_TRUE(p["position"].is_string());
  EXPECT_TRUE(p["value"].is_number_float()) << "a whole double stays a double";
  EXPECT_TRUE(p["level"].is_number_integer());
  EXPECT_EQ(p["level"].get<int64_t>(), 9007199254740993) << "64-bit integers keep every digit";
  EXPECT_TRUE(p["count"].is_number_integer());
  EXPECT_EQ(p["note"], "quote \" and \xc3\xa9");
  EXPECT_EQ(lines[1]["user_id"], "player-1");
  EXPECT_EQ(lines[1]["user_properties"]["theme"], "dark");

  EXPECT_EQ(lines[2]["name"], Attribution::kEventName);
  EXPECT_EQ(lines[2]["parameters"]["source"], AdRevenueRecord::kSourceMediation);
  EXPECT_DOUBLE_EQ(lines[2]["parameters"]["revenue"].get<double>(), 0.004);
  EXPECT_EQ(lines[2]["parameters"]["placement"], "btn_home");

  EXPECT_TRUE(capture.Contains("analytics: ad_paid {position=btn_home", LogLevel::Debug));
}

TEST_F(AnalyticsTest, EventsFromManyThreadsArriveAsWholeLines) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([this, t] {
      for (int i = 0; i < 50; ++i)
        services.analytics().LogEvent("spawn", {{"thread", t}, {"index", i}, {"position", std::string(200, 'x')}});
    });
  // Joining first puts the 200 spawn lines ahead of the rest, which fixes the places of the last
  // three.
  for (auto& th : threads) th.join();
  std::thread([this] {
    services.attribution().TrackAdRevenue({AdRevenueRecord::kSourceAdNetwork, 0.001, "USD", "net", "unit", ""});
  }).join();
  services.analytics().LogEvent("Open_Game");
  services.attribution().TrackAdRevenue({AdRevenueRecord::kSourceMediation, 0.001, "USD", "net", "unit", ""});
  auto lines = RecordLines();  // each line parses, or this throws
  // 4 threads times 50 events is 200, plus one revenue record from its own thread and two lines
  // from the main one.
  ASSERT_EQ(lines.size(), 203u);
  int fromFirst = 0, offMain = 0;
  for (auto& l : lines) {
    // This is the thread number sent as a parameter, unlike the top-level "thread" below, which
    // the service fills in. Revenue lines lack the parameter, read as null and do not count.
    fromFirst += l["parameters"]["thread"] == 0;
    offMain += l["thread"] == "other";
  }
  EXPECT_EQ(fromFirst, 50);
  EXPECT_EQ(offMain, 201) << "each line names the thread that sent it";
  EXPECT_EQ(lines[201]["thread"], "main");
  EXPECT_EQ(lines[202]["thread"], "main");
}

TEST_F(AnalyticsTest, WithoutADataDirectoryNothingIsWrittenAndAnUnnamedEventIsDropped) {
  // Reconfigures the fixture's services with no data directory. Logging must then still be
  // accepted, with no record to show for it.
  services.Configure(ServiceSettings(), {}, true);
  LogCapture capture;
  services.analytics().LogEvent("btn_click", {{"type", ""}});
  services.analytics().LogEvent("");
  EXPECT_TRUE(RecordLines().empty());
  EXPECT_TRUE(capture.Contains("without a name", LogLevel::Warning));
}

}  // namespace
