#pragma once
// Marks an object as one that stabs; nothing reads it.
#include "engine/core/Component.h"

class Stabber : public engine::Component {};
