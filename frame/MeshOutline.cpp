/*
 * Prepares plain mesh renderers for outlining; the base Awake must run first because it settles
 * the list that the mesh swap walks.
 */
#include "frame/MeshOutline.h"

#include "engine/render/MeshRenderer.h"
#include "frame/SmoothMeshManager.h"

namespace TovOutline {

void MeshOutline::Awake() {
  Outline::Awake();
  MakeMaterials("Materials/Outline_NormalMesh");
  for (auto& ref : renderers)
    if (auto* r = dynamic_cast<engine::MeshRenderer*>(ref.Get()); r && r->mesh)
      r->mesh = SmoothMeshManager::CreateOrGetAsNormalMesh(r->mesh);
}

}  // namespace TovOutline
