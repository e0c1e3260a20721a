/*
 * Keeps a renderer's material slots and decides when one gets a private copy. owned_ runs parallel
 * to materials_: while a flag is false the slot may be shared, so the first access through Own
 * clones it, and the shared setters clear the flag again. Enabling and disabling the component
 * adds it to and removes it from RenderSystem's list.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    owned_.push_back(false);
  } else {
    materials_[0] = std::move(m);
    owned_[0] = false;
  }
}

std::shared_ptr<Material> Renderer::Own(size_t i) {
  if (i >= materials_.size() || !materials_[i]) return nullptr;
  // When two renderers share M, this puts a clone in one renderer's slot and the other goes on
  // drawing M; later calls return the same clone.
  if (!owned_[i]) {
    auto copy = materials_[i]->Clone();
    copy->name = materials_[i]->name + " (Instance)";
    materials_[i] = std::move(copy);
    owned_[i] = true;
  }
  return materials_[i];
}

std::shared_ptr<Material> Renderer::material() { return Own(0); }

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  SetSharedMaterial(std::move(m));
  // Must follow SetSharedMaterial, which makes sure slot 0 exists and clears its flag; with the
  // flag set, material() returns this very object instead of a clone.
  owned_[0] = true;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i) Own(i);
  return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  owned_.assign(materials_.size(), true);
}

bool Renderer::isVisible() const {
  auto* rs = Runtime::Current().FindSystem<RenderSystem>();
  // 0 means never drawn; without that test it would match renderedFrames() before the first frame.
  return rs && visibleInFrame_ != 0 && visibleInFrame_ == rs->renderedFrames();
}

bool Renderer::Screenshot(const std::string& path) {
  return Runtime::Current().GetSystem<RenderSystem>().Screenshot(path);
}

void Renderer::OnEnable() { Runtime::Current().GetSystem<RenderSystem>().Add(this); }
void Renderer::OnDisable() { Runtime::Current().GetSystem<RenderSystem>().Remove(this); }

}  // namespace engine
