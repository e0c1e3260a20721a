/*
 * Builds a new scene object with a mesh renderer, gives it a box mesh and a lit material in the
 * given colour, and returns the renderer for the caller to place.
 */
#include "content/art/SolidBox.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace content {

engine::MeshRenderer* SolidBox(const std::string& name, const engine::Vec3& size, const engine::Color& colour) {
  auto* o = engine::SceneObject::Create(name);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = engine::MeshBuilder::Box(size);
  auto m = engine::Material::Create("Lit");
  m->SetColor(colour);
  r->SetSharedMaterial(m);
  return r;
}

}  // namespace content
