#pragma once
// A catalogue entry type with nothing of its own.
#include "sandbox/GameData/ItemData.h"

class ToolData : public ItemData {};
