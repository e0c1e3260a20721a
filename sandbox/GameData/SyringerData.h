#pragma once
// The entry of syringes. What a pump does comes with the syringes themselves; the catalogue
// lists them already.
#include "sandbox/GameData/ItemData.h"

class SyringerData : public ItemData {};
