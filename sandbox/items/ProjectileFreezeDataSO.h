#pragma once
// The data of a freezing shot; it strikes like any other.
#include "sandbox/items/ProjectileDataSO.h"

class ProjectileFreezeDataSO : public ProjectileDataSO {};
