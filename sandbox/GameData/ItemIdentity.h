#pragma once
// The name of a catalogue item everywhere: category, group key and index within the group.
#include <cstdint>
#include <string>

#include "sandbox/GameData/TypeObject.h"

struct ItemIdentity {
  TypeObject category = TypeObject::human;
  std::string groupKey;
  int32_t index = -1;

  bool IsValid() const { return index >= 0; }
  bool operator==(const ItemIdentity&) const = default;
  // "builder_crates_2": the analytics parameter of a spawn.
  std::string ToString() const { return TypeObjectName(category) + "_" + groupKey + "_" + std::to_string(index); }
};
