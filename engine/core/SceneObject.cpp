/*
 * Carries changes of an object's active flag, layer, scene and components to whatever depends on
 * them. Attach and SetEnabled report a single component to Runtime::Sync, while RefreshActive
 * walks down the tree and reports the components of objects whose effective state changed. The
 * flag is written before Sync is called, and a current Runtime must exist for these calls.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Guarded.h"
#include "engine/core/Runtime.h"
#include "engine/tasks/PromiseBase.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

SceneObject::~SceneObject() { MarkDead(); }

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
  return Runtime::Current().CreateObject(std::move(name), parent);
}

void SceneObject::SetLayer(int layer) {
  // Layers run from 0 to 31; -1 or 32 falls back to 0.
  if (layer < 0 || layer > 31) layer = 0;
  if (layer == layer_) return;
  layer_ = layer;
  for (auto& c : components_)
    if (!c->destroyed_) Guarded(c.get(), "OnLayerChanged", [&] { c->OnLayerChanged(); });
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void SceneObject::RefreshActive() {
  Transform* p = transform_.parent();
  bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  // Children depend only on this combined flag, so if it stays the same the whole subtree can be
  // skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  Runtime& rt = Runtime::Current();
  // Components may add components while waking: walk by index.
  for (size_t i = 0; i < components_.size(); ++i) rt.Sync(components_[i].get());
  // Copied because waking components may reparent or add children.
  auto children = transform_.children();
  for (Transform* c : children) c->gameObject()->RefreshActive();
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Set first, since the component reaches its name, tag and transform through owner_.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  Runtime& rt = Runtime::Current();
  rt.RegisterComponent(raw);
  rt.Sync(raw);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (Transform* c : transform_.children()) c->gameObject()->SetSceneRecursive(scene);
}

// ---------------------------------------------------------------------------------------------

Component::~Component() {
  // Destroying goes through the runtime, which ends the tasks first; this only catches a
  // component freed some other way, so none of its tasks resumes on freed memory.
  detail::EndTasksOf(*this);
  MarkDead();
}

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::GetName() const { return owner_->name; }

bool Component::CompareTag(const std::string& tag) const { return owner_->tag == tag; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Runtime::Current().Sync(this);
}

}  // namespace engine
