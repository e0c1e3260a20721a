/*
 * Answers loads and shows from counters kept per format, so that the settings can make the first
 * few fail.
 */
#include "engine/services/AdFillModel.h"

#include <random>

#include "engine/services/Services.h"

namespace engine {

std::optional<AdError> AdFillModel::NextLoad(AdFormat format) {
  const AdFormatSettings& s = services_.settings().ads.format(format);
  int n = ++loads_[static_cast<int>(format)];
  // The load is already counted here, so loads made offline use up forced failures too.
  if (services_.Reachability() == NetworkReachability::NotReachable)
    return AdError{AdError::NetworkError, "network unreachable"};
  if (n <= s.loadFailuresInARow) return AdError{AdError::NoFill, "no fill"};
  if (s.fillRate < 1.0) {
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    // The draw lies in [0, 1), so a rate of 0 never fills and 0.25 fills about one load in four.
    if (draw(services_.random()) >= s.fillRate) return AdError{AdError::NoFill, "no fill"};
  }
  return std::nullopt;
}

std::optional<AdError> AdFillModel::NextShow(AdFormat format) {
  const AdFormatSettings& s = services_.settings().ads.format(format);
  int n = ++shows_[static_cast<int>(format)];
  if (n <= s.showFailures) return AdError{AdError::ShowFailed, "the ad failed to show"};
  return std::nullopt;
}

bool AdFillModel::NextShownPays(AdFormat format) {
  // With unpaidShows at 2, the third ad shown is the first to pay.
  return ++shown_[static_cast<int>(format)] > services_.settings().ads.format(format).unpaidShows;
}

}  // namespace engine
