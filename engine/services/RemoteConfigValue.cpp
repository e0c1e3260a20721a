/*
 * Parses the stored text on each typed read and falls back to 0 or false instead of reporting an
 * error.
 */
#include "engine/services/RemoteConfigValue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine {

double RemoteConfigValue::AsDouble() const {
  if (text_.empty()) return 0;
  char* end = nullptr;
  double v = std::strtod(text_.c_str(), &end);
  if (end == text_.c_str() || !std::isfinite(v)) return 0;
  while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
  // Only trailing whitespace is tolerated: "12 " reads as 12, "12px" as 0.
  return *end ? 0 : v;
}

int64_t RemoteConfigValue::AsLong() const {
  double v = AsDouble();
  // Casting a double beyond the int64_t range is undefined; the limit sits just below 2^63, about
  // 9.22e18.
  if (v >= 9.2e18 || v <= -9.2e18) return 0;
  return static_cast<int64_t>(std::trunc(v));
}

bool RemoteConfigValue::AsBool() const {
  std::string t = text_;
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return t == "true" || t == "1" || t == "yes" || t == "on";
}

}  // namespace engine
