#pragma once
// An effect named in a data file, by the name the effect pool knows it under.
#include <string_view>

#include "frame/EffectName.h"

namespace engine {
class DataReader;
}

// Missing or null gives `fallback`; a name the pool does not know is an error of the field.
EffectName ReadEffectName(const engine::DataReader& r, std::string_view field, EffectName fallback);
