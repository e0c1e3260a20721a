#pragma once
// A plain bullet: the ray alone finds what it strikes.
#include "sandbox/items/Projectile.h"

class ProjectileBullet : public Projectile {};
