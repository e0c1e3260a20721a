#pragma once
// A rifle round: it strikes like a plain bullet; its template makes it heavier to look at.
#include "sandbox/items/Projectile.h"

class GunBullet : public Projectile {};
