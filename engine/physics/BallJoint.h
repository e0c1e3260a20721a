#pragma once
// Keeps the anchors of the two bodies together and lets them turn freely.
#include "engine/physics/Joint.h"

namespace engine {

class BallJoint : public Joint {};

}  // namespace engine
