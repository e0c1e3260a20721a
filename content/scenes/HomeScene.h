#pragma once
// The home scene: the title, the map menu with a painted tile per map, the play button, the
// shop and the settings control.
#include "engine/core/Scene.h"

namespace content {

void BuildHomeScene(engine::Scene& scene);

}  // namespace content
