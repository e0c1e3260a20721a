#pragma once
// The entry of finger powers. Their gestures come with the powers themselves; the catalogue
// lists them already.
#include "sandbox/GameData/ItemData.h"

class PowerDataSO : public ItemData {};
