#pragma once
// The catalogue category. Values are stored in data files and saved progress, so the numbering
// never changes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class TypeObject : int32_t {
  human = 0,
  melee = 1,
  gun = 2,
  explosive = 3,
  builder = 4,
  tool = 5,
  mechanic = 6,
  chemistry = 7,
  power = 8,
  blockBuilder = 9,
};

inline constexpr std::array<std::string_view, 10> kTypeObjectNames = {
    "human", "melee", "gun", "explosive", "builder", "tool", "mechanic", "chemistry", "power", "blockBuilder"};

// The enumeration's own name ("builder"); "" for a value outside it.
inline std::string TypeObjectName(TypeObject t) {
  auto i = static_cast<size_t>(t);
  return i < kTypeObjectNames.size() ? std::string(kTypeObjectNames[i]) : std::string();
}

inline std::optional<TypeObject> TypeObjectFromName(std::string_view name) {
  for (size_t i = 0; i < kTypeObjectNames.size(); ++i)
    if (kTypeObjectNames[i] == name) return static_cast<TypeObject>(i);
  return std::nullopt;
}

inline bool IsTypeObjectValue(long long v) { return v >= 0 && v < static_cast<long long>(kTypeObjectNames.size()); }
