/*
 * Builds a textured quad when the placement wakes and turns it towards the looper's camera after
 * each frame's updates. A click is passed on to the in-game ads service, and does nothing when no
 * Services system is running.
 */
#include "engine/services/InGameAdPlacement.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/services/InGameAdLooper.h"
#include "engine/services/InGameAds.h"
#include "engine/services/Services.h"

namespace engine {

InGameAdPlacement::InGameAdPlacement() : creative_(AdImage::Checker(64, 0xf2c94c, 0x2d6cdf)) {}

void InGameAdPlacement::Awake() {
  // A child object, so LateUpdate can turn the quad without turning the placement itself.
  auto* quad = SceneObject::Create("Ad Billboard", &transform());
  auto* r = quad->AddComponent<MeshRenderer>();
  r->mesh = MeshBuilder::Quad(size);
  auto material = Material::Create("Unlit");
  material->SetMainTexture(Texture2D::Create(creative_.width, creative_.height, creative_.rgba.data()));
  r->SetMaterials({material});
  billboard_ = r;
}

void InGameAdPlacement::LateUpdate() {
  MeshRenderer* r = billboard_.Get();
  auto* looper = FindObjectOfType<InGameAdLooper>();
  if (!r || !looper) return;
  // The quad shows its face to a camera looking along its +z; turn that +z with the view.
  Vec3 view = r->transform().position() - looper->transform().position();
  // Skipped when camera and quad almost coincide, as there is no direction to look along.
  if (glm::dot(view, view) > 1e-8f) r->transform().SetRotation(Math::LookRotation(view, Vec3(0, 1, 0)));
}

void InGameAdPlacement::Click() {
  if (auto* s = Runtime::Current().FindSystem<Services>()) s->inGameAds().OpenBrowser();
}

}  // namespace engine
