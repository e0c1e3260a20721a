#pragma once
// The in-game ad placements: start the placement SDK and follow the main camera.
#include "frame/SceneSingleton.h"

class AdvertyManager : public SceneSingleton<AdvertyManager> {
 public:
  void UpdateMainCamera();
};
