#pragma once
// A remote configuration value as the SDK hands it out: text underneath, read as the type the
// caller asks for, with where it came from.
#include <cstdint>
#include <string>

namespace engine {

enum class RemoteValueSource { Static, Default, Remote };

class RemoteConfigValue {
 public:
  RemoteConfigValue() = default;
  RemoteConfigValue(std::string text, RemoteValueSource source) : text_(std::move(text)), source_(source) {}

  RemoteValueSource source() const { return source_; }
  const std::string& AsString() const { return text_; }
  // Not a number: 0. A fraction reads truncated toward zero as an integer.
  double AsDouble() const;
  int64_t AsLong() const;
  // "true", "1", "yes", "on" (any case) read as true; anything else as false.
  bool AsBool() const;

 private:
  std::string text_;
  RemoteValueSource source_ = RemoteValueSource::Static;
};

}  // namespace engine
