#pragma once
// The place for timed buffs of an object; it has none yet.
#include "engine/core/Component.h"

class CharacterBuffHandler : public engine::Component {};
