/*
 * Prepares skinned renderers for outlining, with the base Awake first so that the mesh swap has a
 * settled list.
 */
#include "frame/SkinnedMeshOutline.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "frame/SmoothMeshManager.h"

namespace TovOutline {

void SkinnedMeshOutline::Awake() {
  Outline::Awake();
  MakeMaterials("Materials/Outline_SkinnedMesh");
  for (auto& ref : renderers)
    if (auto* r = dynamic_cast<engine::SkinnedMeshRenderer*>(ref.Get()); r && r->sharedMesh)
      r->sharedMesh = SmoothMeshManager::CreateOrGetAsSkinnedMesh(r->sharedMesh);
}

void SkinnedMeshOutline::OnValidate() {
  Outline::OnValidate();
  // An empty list is filled from the whole hierarchy here, whereas the base Awake looks only at
  // this object.
  if (renderers.empty())
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
      renderers.emplace_back(r);
}

}  // namespace TovOutline
