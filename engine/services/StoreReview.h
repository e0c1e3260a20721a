#pragma once
// The store's in-app review stand-in: ask for a review flow, then launch it with what the
// request gave; each step finishes later on the main loop with success or an error. A
// launched flow that succeeds shows a small "thanks" toast, as the store's sheet would close.
#include <functional>
#include <string>

namespace engine {

class Services;

struct ReviewFlow {
  int id = 0;  // 0: no flow
};

class StoreReview {
 public:
  explicit StoreReview(Services& services) : services_(services) {}

  // `done` gets the flow and an empty error, or no flow and the error.
  void RequestFlow(std::function<void(ReviewFlow, std::string error)> done);
  // `done` gets an empty error on success. A flow launches once.
  void LaunchFlow(ReviewFlow info, std::function<void(std::string error)> done);

 private:
  Services& services_;
  int nextId_ = 0;
  int openFlow_ = 0;
};

}  // namespace engine
