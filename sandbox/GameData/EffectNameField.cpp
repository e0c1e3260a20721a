/*
 * Matches a text field against the names ToString gives, keeping the caller's fallback whenever no
 * effect is found.
 */
#include "sandbox/GameData/EffectNameField.h"

#include <string>

#include "engine/assets/DataReader.h"

EffectName ReadEffectName(const engine::DataReader& r, std::string_view field, EffectName fallback) {
  if (!r.Has(field) || r.json()[std::string(field)].is_null()) return fallback;
  const bool isText = r.json()[std::string(field)].is_string();
  std::string name = r.Get<std::string>(field, std::string());
  if (!isText) return fallback;  // the reader has named the wrong type
  // Relies on effect values running from 0 to kEffectNameCount - 1 without gaps.
  for (int i = 0; i < kEffectNameCount; ++i)
    if (name == ToString(static_cast<EffectName>(i))) return static_cast<EffectName>(i);
  r.Error(field, "'" + name + "' is not an effect name");
  return fallback;
}
