#pragma once
// What an ad impression earned, as the ad network reports it with its paid callback.
#include <cstdint>
#include <string>

namespace engine {

enum class AdValuePrecision { Unknown, Estimated, PublisherProvided, Precise };

struct AdValue {
  int64_t valueMicros = 0;  // the amount times one million
  std::string currencyCode;
  AdValuePrecision precision = AdValuePrecision::Unknown;
};

}  // namespace engine
