#pragma once
// Which network served an ad and for which unit (the ad network's response details).
#include <string>

namespace engine {

struct AdResponseInfo {
  std::string networkName;
  std::string adUnitId;
  std::string responseId;
};

}  // namespace engine
