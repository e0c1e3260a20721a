#pragma once
// An amount of one in-game currency (a price).
#include <cstdint>
#include <string>

struct InGameCurrency {
  std::string id;
  int32_t amount = 0;
};
