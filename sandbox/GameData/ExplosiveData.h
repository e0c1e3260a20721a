#pragma once
// The entry of explosives. The blast fields come with the explosives themselves; the catalogue
// lists them already.
#include "sandbox/GameData/ItemData.h"

class ExplosiveData : public ItemData {};
