#pragma once
// One map: its id (its position in the configuration's default maps), lock and hidden flags.
#include <cstdint>
#include <string>

struct MapData {
  int32_t id = 0;
  bool isUnlock = false;
  bool isHide = false;  // not offered in the map menu
  std::string mapName;
};
