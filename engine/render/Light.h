#pragma once
// The scene's directional light: it shines along its transform's forward. The first enabled
// one lights the scene; without one a default light from the upper left is used.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Component {
 public:
  Color color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 0.8f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
