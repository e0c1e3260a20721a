/*
 * Draws a soft dark disc on the ground under each active spawned object that has a model. Every
 * LateUpdate walks the pool's spawned list, sizes a disc from the model's bounds and takes the
 * next one from a reused set; discs left over are switched off. All discs share one mesh and one
 * material.
 */
#include "content/scenes/BlobShadows.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/objects/Objector.h"
#include "sandbox/objects/ObjectorParent.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec3;

// A flat fan in the xz plane, radius 1: opaque centre, clear rim.
std::shared_ptr<engine::Mesh> MakeDiscMesh(float centreAlpha) {
  constexpr int kSegments = 20;
  std::vector<Vec3> v{Vec3(0)};
  std::vector<Color> c{Color(0.05f, 0.05f, 0.08f, centreAlpha)};
  std::vector<Vec3> n{Vec3(0, 1, 0)};
  for (int i = 0; i < kSegments; ++i) {
    float a = static_cast<float>(i) / kSegments * 6.2831853f;
    // Half-way ring keeps most of the darkness so the blob reads as a soft disc, not a cone.
    v.emplace_back(std::cos(a) * 0.6f, 0, std::sin(a) * 0.6f);
    // Alpha falls from the centre's value to 0.8 of it at radius 0.6, then to zero at the rim.
    c.emplace_back(0.05f, 0.05f, 0.08f, centreAlpha * 0.8f);
    v.emplace_back(std::cos(a), 0, std::sin(a));
    c.emplace_back(0.05f, 0.05f, 0.08f, 0.0f);
    n.emplace_back(0, 1, 0);
    n.emplace_back(0, 1, 0);
  }
  std::vector<uint32_t> idx;
  for (int i = 0; i < kSegments; ++i) {
    // Vertex 0 is the centre; after it inner and outer points alternate, inner ones on odd
    // indices. The modulo closes the ring: segment 19 joins 39 and 40 to 1 and 2.
    uint32_t in0 = 1 + 2 * i, out0 = in0 + 1;
    uint32_t in1 = 1 + 2 * ((i + 1) % kSegments), out1 = in1 + 1;
    idx.insert(idx.end(), {0, in1, in0, in0, in1, out1, in0, out1, out0});
  }
  auto mesh = engine::Mesh::Create("BlobShadow");
  mesh->SetVertices(std::move(v));
  mesh->SetNormals(std::move(n));
  mesh->SetColors(std::move(c));
  mesh->SetTriangles(std::move(idx));
  return mesh;
}

}  // namespace

// Returns 0 for no disc: a radius that is zero, negative or NaN, or an object more than 0.5 below
// ground. Radius 0.5 gives 0.575 on the ground and 0.431 at height 2; from height 6 up the size
// stays at a quarter.
float BlobShadows::DiscScale(float radius, float height) {
  if (!(radius > 0) || !std::isfinite(height) || height < -0.5f) return 0;
  float fade = 1.0f - std::clamp(height, 0.0f, 6.0f) / 8.0f;
  return radius * 1.15f * fade;
}

void BlobShadows::Awake() {
  // The strength goes into the mesh's vertex colours here, so changing it later has no effect on
  // the discs.
  mesh_ = MakeDiscMesh(strength);
  material_ = engine::Material::Create("Sprite");
  material_->SetColor(Color(1));
}

engine::SceneObject* BlobShadows::Disc(size_t i) {
  if (discs_.size() <= i) discs_.resize(i + 1);
  // A slot is filled on first use, or again if its disc has been destroyed.
  if (!discs_[i]) {
    auto* o = engine::SceneObject::Create("BlobShadow", &transform());
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh_;
    r->SetSharedMaterial(material_);
    discs_[i] = o;
  }
  return discs_[i].Get();
}

void BlobShadows::LateUpdate() {
  size_t used = 0;
  if (ObjectorPooling* pool = ObjectorPooling::instance.Get()) {
    for (ObjectorParent* container : pool->Spawned()) {
      Objector* o = container ? container->objector() : nullptr;
      if (!o || !o->gameObject()->activeInHierarchy()) continue;
      auto* model = o->modelObj ? o->modelObj->GetComponent<engine::MeshRenderer>() : nullptr;
      if (!model) continue;
      engine::Bounds b = model->bounds();
      // Very narrow models count as 0.2 wide to each side, so they still get a visible disc. The
      // height is measured from the model's lowest point.
      float scale = DiscScale(std::max(b.extents.x, 0.2f), b.min().y - groundY);
      if (scale <= 0) continue;
      engine::SceneObject* disc = Disc(used++);
      disc->SetActive(true);
      // Lifted 0.02 so the disc does not flicker against the ground surface.
      disc->transform().SetPosition(Vec3(b.center.x, groundY + 0.02f, 0));
      disc->transform().SetLocalScale(Vec3(scale, 1, scale * 0.7f));
    }
  }
  // Discs used in an earlier frame would otherwise stay where they were. With no pool, `used` is 0
  // and all are hidden.
  for (size_t i = used; i < discs_.size(); ++i)
    if (discs_[i]) discs_[i]->SetActive(false);
}

}  // namespace content
