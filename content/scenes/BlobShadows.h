#pragma once
// Soft dark discs on the ground under every spawned sandbox body: cheap contact shadows that
// shrink and fade as the body rises.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace content {

class BlobShadows : public engine::Component {
 public:
  float groundY = -0.5f;
  float strength = 0.35f;  // the disc's centre alpha

  void Awake() override;
  void LateUpdate() override;

  // The disc's scale for a body of half width `radius` whose bottom is `height` above ground;
  // 0 hides it.
  static float DiscScale(float radius, float height);

 private:
  engine::SceneObject* Disc(size_t i);
  std::shared_ptr<engine::Mesh> mesh_;
  std::shared_ptr<engine::Material> material_;
  std::vector<engine::Ref<engine::SceneObject>> discs_;
};

}  // namespace content
