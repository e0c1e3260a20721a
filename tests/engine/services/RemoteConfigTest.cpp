/*
 * Checks which value a key reads as when defaults, fetched values or neither exist, and how a
 * fetch ends when the server succeeds, fails, throttles or does not answer. The tests script the
 * server through the live settings, fetch, let time pass so that the callback can run, then
 * activate and read. The task's end state and the status in Info() are separate results, and
 * several checks depend on the difference.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/services/RemoteConfig.h"

using namespace engine;

namespace {

class RemoteConfigTest : public ServicesFixture {
 protected:
  RemoteConfig& rc() { return services.remoteConfig(); }
  // Edits the settings in place instead of calling Use(), so the server's answer can change
  // between two fetches of one test. The map is replaced whole: keys from an earlier call are
  // gone.
  void WithServer(const std::string& result, std::map<std::string, std::string> values) {
    services.settings().remoteConfig.fetchResult = result;
    services.settings().remoteConfig.serverValues = std::move(values);
  }
  // Fetches with no cache, activates on success, and returns how the task ended.
  FetchTaskState FetchAndActivate() {
    // The callback writes to this local, so the wait below has to outlast the fetch.
    std::optional<FetchTaskState> end;
    rc().Fetch(0, [&](FetchTaskState s) {
      end = s;
      // The status decides, not the task state: with a pending server the task ends as Completed
      // although nothing arrived.
      if (rc().Info().lastFetchStatus == LastFetchStatus::Success) rc().Activate();
    });
    Seconds(0.6f);
    EXPECT_TRUE(end);
    // No test here expects Cancelled, so a fetch that never ended also fails the caller's
    // comparison.
    return end.value_or(FetchTaskState::Cancelled);
  }
};

TEST_F(RemoteConfigTest, DefaultsReadAsEveryTypeUntilAFetchReplacesThem) {
  rc().SetDefaults({{"adStack", int64_t{1}}, {"waitAdsStartDelay", 60.5}, {"showRateLevelData", std::string("3|6")},
                    {"flag", true}});
  EXPECT_EQ(rc().GetValue("adStack").AsLong(), 1);
  EXPECT_DOUBLE_EQ(rc().GetValue("waitAdsStartDelay").AsDouble(), 60.5);
  EXPECT_EQ(rc().GetValue("showRateLevelData").AsString(), "3|6");
  EXPECT_TRUE(rc().GetValue("flag").AsBool());
  EXPECT_EQ(rc().GetValue("adStack").source(), RemoteValueSource::Default);
  // A key with neither a default nor a fetched value still reads, as zero from the Static source.
  EXPECT_EQ(rc().GetValue("missing").source(), RemoteValueSource::Static);
  EXPECT_DOUBLE_EQ(rc().GetValue("missing").AsDouble(), 0);

  WithServer("success", {{"adStack", "1.5"}, {"waitAdsStartDelay", "30"}});
  EXPECT_EQ(rc().Info().lastFetchStatus, LastFetchStatus::NoFetchYet);
  EXPECT_EQ(FetchAndActivate(), FetchTaskState::Completed);
  EXPECT_EQ(rc().Info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(rc().GetValue("adStack").AsLong(), 1) << "a fraction truncates toward zero";
  // The default was 1 as well, so only the 1.5 shows that the server's text is now being read.
  EXPECT_DOUBLE_EQ(rc().GetValue("adStack").AsDouble(), 1.5);
  EXPECT_EQ(rc().GetValue("waitAdsStartDelay").source(), RemoteValueSource::Remote);
  EXPECT_EQ(rc().GetValue("showRateLevelData").AsString(), "3|6") << "keys the server lacks keep their default";
}

TEST_F(RemoteConfigTest, FailureAndThrottleKeepWhatWasFetchedAsARealServiceWould) {
  WithServer("success", {{"interstitialAd_Interval", "40"}});
  FetchAndActivate();
  const auto firstFetch = rc().Info().fetchTime;

  // The failure has to come first: once throttled, a fetch faults as Throttled even with the
  // server set to succeed, as the end of this test shows.
  struct Case {
    const char* result;
    FetchFailureReason reason;
  } cases[] = {{"failure", FetchFailureReason::Error}, {"throttled", FetchFailureReason::Throttled}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    // Differs from the 40 fetched at the start, so a value slipping through a faulted fetch would
    // show.
    WithServer(c.result, {{"interstitialAd_Interval", "99"}});
    EXPECT_EQ(FetchAndActivate(), FetchTaskState::Faulted);
    EXPECT_EQ(rc().Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(rc().Info().lastFetchFailureReason, c.reason);
    rc().Activate();  // nothing new was fetched, so activating changes nothing
    Frames(1);
    EXPECT_DOUBLE_EQ(rc().GetValue("interstitialAd_Interval").AsDouble(), 40);
    EXPECT_EQ(rc().Info().fetchTime, firstFetch);
  }

  // The throttle holds for its time even once the server would answer again.
  const auto end = rc().Info().throttledEndTime;
  // A lower bound, because the clock has moved on since the throttle began.
  EXPECT_GT(end, services.UtcNow() + std::chrono::seconds(3590));
  WithServer("success", {{"interstitialAd_Interval", "99"}});
  EXPECT_EQ(FetchAndActivate(), FetchTaskState::Faulted);
  EXPECT_EQ(rc().Info().lastFetchFailureReason, FetchFailureReason::Throttled);
  // A fetch refused during the throttle must not push its end further out.
  EXPECT_EQ(rc().Info().throttledEndTime, end);
}

TEST_F(RemoteConfigTest, ThrottleEndsAfterItsTimeAndCacheExpiryAnswersFromTheCache) {
  services.settings().remoteConfig.throttleSeconds = 2;
  WithServer("throttled", {});
  FetchAndActivate();
  WithServer("success", {{"k", "1"}});
  // Together with the 0.6 s spent inside FetchAndActivate this makes 2.6 s, past the 2 s throttle.
  Seconds(2.0f);
  EXPECT_EQ(FetchAndActivate(), FetchTaskState::Completed);
  EXPECT_EQ(rc().GetValue("k").AsLong(), 1);

  // Within the cache expiry the fetch does not reach the server.
  WithServer("success", {{"k", "2"}});
  std::optional<FetchTaskState> end;
  // The last success is under a second old, far below the 3600 s allowed, so one frame is enough
  // to complete and k stays 1. The later fetch with an allowed age of 0 does ask the server and
  // gets 2.
  rc().Fetch(3600, [&](FetchTaskState s) { end = s; });
  Frames(1);
  EXPECT_EQ(end, FetchTaskState::Completed);
  rc().Activate();
  EXPECT_EQ(rc().GetValue("k").AsLong(), 1);
  EXPECT_EQ(FetchAndActivate(), FetchTaskState::Completed);
  EXPECT_EQ(rc().GetValue("k").AsLong(), 2);
}

TEST_F(RemoteConfigTest, AFetchStaysPendingWhileTheServerHasNotAnsweredOrAnotherIsOnItsWay) {
  WithServer("pending", {{"k", "1"}});
  EXPECT_EQ(FetchAndActivate(), FetchTaskState::Completed);
  EXPECT_EQ(rc().Info().lastFetchStatus, LastFetchStatus::Pending);
  EXPECT_EQ(rc().GetValue("k").source(), RemoteValueSource::Static);

  WithServer("success", {{"k", "1"}});
  std::vector<LastFetchStatus> seen;
  rc().Fetch(0, [&](FetchTaskState) { seen.push_back(rc().Info().lastFetchStatus); });
  Seconds(0.25f);
  // Started while the first fetch is still on its way. The first callback therefore finds the
  // status Pending, as this one is outstanding, and the second finds Success.
  rc().Fetch(0, [&](FetchTaskState) { seen.push_back(rc().Info().lastFetchStatus); });
  Seconds(1.0f);
  EXPECT_EQ(seen, (std::vector<LastFetchStatus>{LastFetchStatus::Pending, LastFetchStatus::Success}));
}

}  // namespace
