#include "frame/ads/ReloadBackoff.h"

#include <algorithm>
#include <cmath>

float ReloadBackoff::Delay(int failures, float min, float max) {
  if (!std::isfinite(min) || !std::isfinite(max) || min < 1 || max < min) {
    min = kDefaultMin;
    max = kDefaultMax;
  }
  // 2^30 s is far beyond any maximum anyone sets; the cap keeps the power finite.
  const int exponent = std::clamp(failures, 0, 30);
  const double delay = std::ldexp(1.0, exponent);
  return static_cast<float>(std::clamp(delay, static_cast<double>(min), static_cast<double>(max)));
}
