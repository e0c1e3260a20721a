#pragma once
// Why an ad did not load or show.
#include <string>

namespace engine {

struct AdError {
  enum Code { Internal = 0, NotInitialized = 1, NetworkError = 2, NoFill = 3, AlreadyUsed = 4,
              AnotherAdShowing = 5, ShowFailed = 6, NotReady = 7 };
  int code = Internal;
  std::string message;
};

}  // namespace engine
