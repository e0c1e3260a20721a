#pragma once
// The bootstrap scene's only job: load the loading scene.
#include "engine/core/Component.h"

class GameInitilizing : public engine::Component {
 public:
  void Start() override;
};
