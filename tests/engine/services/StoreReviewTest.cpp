/*
 * Checks the two steps of a store review: a request hands over a ReviewFlow, and a launch uses it.
 * Both report later through a callback whose error text is empty on success, so the tests let time
 * pass before they look at the outcome.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/StoreReview.h"

using namespace engine;

namespace {

class StoreReviewTest : public ServicesFixture {
 protected:
  // Runs request then launch as the game does; returns "" on success, else the first error.
  std::string RunFlow() {
    // Empty means no callback has ended the flow yet, which differs from "", the success value.
    // The prefixes added below tell which step failed.
    std::optional<std::string> result;
    services.storeReview().RequestFlow([&](ReviewFlow info, std::string error) {
      if (!error.empty()) {
        result = "request: " + error;
        return;
      }
      services.storeReview().LaunchFlow(info, [&](std::string e) { result = e.empty() ? "" : "launch: " + e; });
    });
    // At 0.4 s nothing may have ended, not even a request that fails. By 1.1 s in total both steps
    // must be done.
    Seconds(0.4f);
    EXPECT_FALSE(result) << "each step takes its latency";
    Seconds(0.7f);
    EXPECT_TRUE(result);
    // "unfinished" matches no expected result, so a flow that hangs fails in the caller as well.
    return result.value_or("unfinished");
  }
};

TEST_F(StoreReviewTest, RequestThenLaunchFinishLaterWithSuccessOrAnError) {
  // In the last case both steps are set to succeed, yet the missing network must still fail the
  // request.
  struct Case {
    const char* request;
    const char* launch;
    NetworkReachability network;
    std::string expected;
    bool toast;
  } cases[] = {
      {"success", "success", NetworkReachability::ReachableViaLocalArea, "", true},
      {"store unavailable", "success", NetworkReachability::ReachableViaLocalArea, "request: store unavailable", false},
      {"success", "user cancelled", NetworkReachability::ReachableViaLocalArea, "launch: user cancelled", false},
      {"success", "success", NetworkReachability::NotReachable, "request: network unreachable", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ServiceSettings s;
    s.review.requestResult = c.request;
    s.review.launchResult = c.launch;
    s.network = c.network;
    Use(s);
    EXPECT_EQ(RunFlow(), c.expected);
    // Compares two flags: the text must be there after a success and must not be there after an
    // error.
    EXPECT_EQ(services.overlay().ToastText() == "Thanks!", c.toast);
    // Also clears the toast before the next case, which could otherwise see this one's.
    Seconds(2.1f);
    EXPECT_EQ(services.overlay().ToastText(), "") << "the toast goes by itself";
  }
}

TEST_F(StoreReviewTest, AFlowLaunchesOnce) {
  ReviewFlow kept;
  // Copies the flow out of the callback so that the same one can be launched twice.
  services.storeReview().RequestFlow([&](ReviewFlow info, std::string) { kept = info; });
  Seconds(0.6f);
  std::vector<std::string> errors;
  services.storeReview().LaunchFlow(kept, [&](std::string e) { errors.push_back(e); });
  Seconds(0.6f);
  services.storeReview().LaunchFlow(kept, [&](std::string e) { errors.push_back(e); });
  Seconds(0.6f);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "");
  // Any error text will do; the wording is left open.
  EXPECT_NE(errors[1], "");
}

}  // namespace
