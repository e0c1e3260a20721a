/*
 * Adds and removes the two outline materials as the component is switched on and off. Awake
 * settles the renderer list, a subclass then calls MakeMaterials, and OnEnable appends the copies
 * to each renderer's material list and writes their properties. Enabling finds leftovers by name,
 * while disabling removes by identity, so the fixed names matter only for the first.
 */
#include "frame/Outline.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace TovOutline {

namespace {

using MaterialList = std::vector<std::shared_ptr<engine::Material>>;

// Standard compare functions as materials store them.
constexpr int kLessEqual = 4;
constexpr int kGreater = 5;
constexpr int kAlways = 8;

// Cloning keeps colour, width and depth tests private to one outline; writing to the loaded
// resource would change every user of it.
std::shared_ptr<engine::Material> CopyOf(const char* path) {
  auto source = engine::Resources::Load<engine::Material>(path);
  return source ? source->Clone() : nullptr;
}

// Removes at most one match and steps over empty material slots.
void RemoveFirstNamed(MaterialList& list, const std::string& name) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& m) { return m && m->name == name; });
  if (it != list.end()) list.erase(it);
}

}  // namespace

void Outline::Awake() {
  // Dead references go first, so a list holding nothing else counts as empty and falls back to the
  // renderers on this object.
  std::erase_if(renderers, [](const auto& r) { return !r; });
  if (renderers.empty())
    for (engine::Renderer* r : gameObject()->GetComponents<engine::Renderer>()) renderers.emplace_back(r);
  if (renderers.empty()) engine::Log::Error("Renderers not detect");
}

void Outline::MakeMaterials(const char* fillPath) {
  outlineMaskMaterial = CopyOf("Materials/OutlineMask");
  outlineFillMaterial = CopyOf(fillPath);
  SetMaterialsName();
}

void Outline::SetMaterialsName() {
  if (outlineMaskMaterial) outlineMaskMaterial->name = OutlineMaskName;
  if (outlineFillMaterial) outlineFillMaterial->name = OutlineFillName;
}

void Outline::OnEnable() {
  for (auto& ref : renderers) {
    engine::Renderer* r = ref.Get();
    if (!r) continue;
    MaterialList list = r->sharedMaterials();
    // A stale copy (left by an earlier component) is replaced, never doubled; a copy that
    // could not be made is neither added nor made to displace anything.
    if (outlineMaskMaterial) {
      RemoveFirstNamed(list, OutlineMaskName);
      list.push_back(outlineMaskMaterial);
    }
    if (outlineFillMaterial) {
      RemoveFirstNamed(list, OutlineFillName);
      list.push_back(outlineFillMaterial);
    }
    r->SetSharedMaterials(std::move(list));
  }
  UpdateMaterialProperties();
}

void Outline::OnDisable() {
  for (auto& ref : renderers) {
    engine::Renderer* r = ref.Get();
    if (!r) continue;
    MaterialList list = r->sharedMaterials();
    // Comparing pointers takes off only this component's copies; a material of the same name from
    // another outline stays.
    for (const auto& own : {outlineMaskMaterial, outlineFillMaterial}) {
      if (!own) continue;
      auto it = std::find(list.begin(), list.end(), own);
      if (it != list.end()) list.erase(it);
    }
    r->SetSharedMaterials(std::move(list));
  }
}

void Outline::OnDestroy() {
  // Gives up only this component's share; a copy still held elsewhere lives on until that holder
  // lets go.
  outlineMaskMaterial.reset();
  outlineFillMaterial.reset();
}

void Outline::OnValidate() {
  if (outlineMaskMaterial && outlineFillMaterial) UpdateMaterialProperties();
}

void Outline::UpdateMaterialProperties() {
  if (!outlineMaskMaterial || !outlineFillMaterial) return;
  engine::Material& mask = *outlineMaskMaterial;
  engine::Material& fill = *outlineFillMaterial;
  fill.SetColor(ShaderId_OutlineColor, outlineColor);
  auto set = [&](int maskTest, int fillTest, float width) {
    mask.SetFloat(ShaderId_ZTest, static_cast<float>(maskTest));
    fill.SetFloat(ShaderId_ZTest, static_cast<float>(fillTest));
    fill.SetFloat(ShaderId_OutlineWidth, width);
  };
  // A mask limited to visible pixels leaves hidden parts unmasked, so the fill shows there as a
  // silhouette. SilhouetteOnly writes width 0 but leaves the field alone: with outlineWidth 4,
  // going back to OutlineAll writes 4 again.
  switch (outlineMode) {
    case Mode::OutlineAll: set(kAlways, kAlways, outlineWidth); break;
    case Mode::OutlineVisible: set(kAlways, kLessEqual, outlineWidth); break;
    case Mode::OutlineHidden: set(kAlways, kGreater, outlineWidth); break;
    case Mode::OutlineAndSilhouette: set(kLessEqual, kAlways, outlineWidth); break;
    case Mode::SilhouetteOnly: set(kLessEqual, kGreater, 0); break;
  }
}

}  // namespace TovOutline
