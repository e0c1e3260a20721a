#pragma once
// What a rewarded ad grants once it has been watched.
#include <string>

namespace engine {

struct AdReward {
  std::string type;
  double amount = 0;
};

}  // namespace engine
