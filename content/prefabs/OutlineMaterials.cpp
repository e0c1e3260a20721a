#include "content/prefabs/OutlineMaterials.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace content {

namespace {

using engine::Material;

// Selection reads in a bright cyan; the width is in world units along the smoothed normal.
constexpr unsigned kSelectionCyan = 0x2EE6FF;
constexpr float kDefaultWidth = 0.03f;

std::shared_ptr<engine::Object> Fill(const char* name) {
  auto m = Material::Create("Outline/Fill");
  m->name = name;
  m->SetColor("_OutlineColor", engine::Math::ColorFromHex(kSelectionCyan));
  m->SetFloat("_OutlineWidth", kDefaultWidth);
  m->SetFloat("_ZTest", static_cast<float>(engine::CompareFunction::Always));
  return m;
}

}  // namespace

void RegisterOutlineMaterials() {
  auto& assets = engine::AssetRegistry::Current();
  assets.RegisterObject("Materials/OutlineMask", [] {
    auto m = Material::Create("Outline/Mask");
    m->name = "OutlineMask";
    m->SetFloat("_ZTest", static_cast<float>(engine::CompareFunction::Always));
    return std::shared_ptr<engine::Object>(m);
  });
  // One fill shader serves both: the renderer picks the skinned variant, which reads the
  // smoothed normals from the tangents instead of UV channel 3.
  assets.RegisterObject("Materials/Outline_NormalMesh", [] { return Fill("Outline_NormalMesh"); });
  assets.RegisterObject("Materials/Outline_SkinnedMesh", [] { return Fill("Outline_SkinnedMesh"); });
}

}  // namespace content
