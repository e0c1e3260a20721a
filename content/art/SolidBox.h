#pragma once
// A flat-coloured lit box: the stage's ground strips, blocks and thrown crates of test scenes.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class MeshRenderer;
}

namespace content {

engine::MeshRenderer* SolidBox(const std::string& name, const engine::Vec3& size, const engine::Color& colour);

}  // namespace content
