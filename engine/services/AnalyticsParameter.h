#pragma once
// One named value of an analytics event: text, a 64-bit integer or a double, kept as given.
#include <cstdint>
#include <string>
#include <variant>

namespace engine {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;

  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
  AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
};

}  // namespace engine
