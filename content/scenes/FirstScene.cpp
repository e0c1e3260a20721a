#include "engine/core/Runtime.h"

namespace content {

// The first scene of the build until the game's own start-up scene exists.
void RegisterFirstScene() {
  engine::Runtime::Current().scenes().Register("FirstScene", [](engine::Scene&) {
    auto* ground = engine::SceneObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
  });
}

}  // namespace content
