#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace content {

// The first scene of the build until the game's own start-up scene exists: the camera on the
// play plane and a ground strip, so a rendered frame shows something.
void RegisterFirstScene() {
  engine::Runtime::Current().scenes().Register("FirstScene", [](engine::Scene&) {
    auto* camera = engine::SceneObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition({0, 1, -10});
    camera->AddComponent<engine::Camera>()->backgroundColor = engine::Math::ColorFromHex(0x9CC7E4);

    auto* ground = engine::SceneObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    auto* renderer = ground->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::MeshBuilder::Box({30, 1, 4});
    auto grass = engine::Material::Create("Lit");
    grass->SetColor(engine::Math::ColorFromHex(0x6FA85A));
    renderer->SetSharedMaterial(grass);
  });
}

}  // namespace content
