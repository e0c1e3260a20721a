#pragma once
// Decides how the "ad server" answers each load and show of one SDK, from the settings: forced
// failures first (the first N loads or shows of a format fail), then the fill rate, drawn from
// the services' seeded generator. No draw is made at a fill rate of 1, so a default run uses
// no random numbers. Main thread.
#include <optional>

#include "engine/services/AdError.h"
#include "engine/services/AdFormat.h"

namespace engine {

class Services;

class AdFillModel {
 public:
  explicit AdFillModel(Services& services) : services_(services) {}
  // No value: the load gets an ad.
  std::optional<AdError> NextLoad(AdFormat format);
  // No value: the show goes ahead.
  std::optional<AdError> NextShow(AdFormat format);
  // Whether an ad that went on screen pays (its revenue callback follows the display).
  bool NextShownPays(AdFormat format);

 private:
  Services& services_;
  int loads_[5] = {};
  int shows_[5] = {};
  int shown_[5] = {};
};

}  // namespace engine
