#pragma once
// A connecting tool. Its set-up, aiming and connecting come with the tools; the tool factory
// only makes them.
#include "engine/core/Component.h"

class Tooler : public engine::Component {};
