#pragma once
// The entry of weapons. Their own fields and the launch and shoot operations come with the
// weapons themselves; the catalogue lists them already.
#include "sandbox/GameData/ItemData.h"

class WeaponData : public ItemData {};
