#pragma once
// Marks the camera object through which the in-game placements are seen (the in-game ad SDK's
// per-frame looper); the game moves it to the main camera after each scene load.
#include "engine/core/Component.h"

namespace engine {

class InGameAdLooper : public Component {};

// The SDK's viewability check that may sit beside the looper; removed with it.
class InGameAdViewabilityCheck : public Component {};

}  // namespace engine
