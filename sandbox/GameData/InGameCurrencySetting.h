#pragma once
// One entry of the saved currency table; its start amount is the balance.
#include <cstdint>
#include <string>

struct InGameCurrencySetting {
  std::string id;
  int32_t startAmount = 0;
  std::string name;
  std::string symbol;
};
