#pragma once
// The team of a character; the value indexes the game controller's flag icons.
#include <cstdint>

enum class TeamName : int32_t { none = 0, red = 1, yellow = 2, green = 3, zombie = 4 };
