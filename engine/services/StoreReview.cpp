/*
 * Answers review requests and launches later through the service timeline; openFlow_ links the two
 * steps by holding the one id that may launch.
 */
#include "engine/services/StoreReview.h"

#include "engine/services/AdOverlay.h"
#include "engine/services/ServiceTimeline.h"
#include "engine/services/Services.h"

namespace engine {

void StoreReview::RequestFlow(std::function<void(ReviewFlow, std::string)> done) {
  services_.timeline().Schedule(services_.settings().review.latency, [this, done = std::move(done)] {
    std::string result = services_.settings().review.requestResult;
    if (services_.Reachability() == NetworkReachability::NotReachable) result = "network unreachable";
    ReviewFlow info;
    std::string error;
    if (result == "success") {
      // A newer request replaces the open id: after flows 1 and 2, launching 1 fails and 2 still
      // works.
      info.id = openFlow_ = ++nextId_;
    } else {
      error = result.empty() ? "review request failed" : result;
    }
    if (done) done(info, error);
  });
}

void StoreReview::LaunchFlow(ReviewFlow info, std::function<void(std::string)> done) {
  services_.timeline().Schedule(services_.settings().review.latency, [this, info, done = std::move(done)] {
    std::string error;
    // Without the zero test, an empty flow would match openFlow_ when none is open.
    if (info.id == 0 || info.id != openFlow_) {
      error = "no review flow to launch";
    } else {
      // Cleared before the result is read, so a failed launch uses up the flow too.
      openFlow_ = 0;
      std::string result = services_.settings().review.launchResult;
      if (result != "success") error = result.empty() ? "review launch failed" : result;
    }
    if (error.empty()) services_.overlay().ShowToast("Thanks!", services_.settings().review.toastSeconds);
    if (done) done(error);
  });
}

}  // namespace engine
