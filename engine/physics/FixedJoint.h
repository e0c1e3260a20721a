#pragma once
// Holds this body rigidly where it was, relative to the connected body (or the world).
#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public Joint {};

}  // namespace engine
