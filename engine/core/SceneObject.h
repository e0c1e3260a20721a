/*
 * Ties components and a transform into one object and answers typed lookups on it, its descendants
 * and its ancestors. AddComponent builds the component and passes it to Attach, which stores it
 * and brings in the runtime. The lookups match by dynamic_cast, in the order of adding, and skip
 * components marked destroyed. Tree searches follow the Transform links from object to object. The
 * pointers handed out are not owning: components_ keeps the components.
 */
#pragma once
// A node of a scene: name, tag, layer, active flags, a transform and owned components.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class SceneObject : public Object {
 public:
  // Creates an object in the scene being built, else under `parent`'s scene, else the active one.
  static SceneObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";
  const std::string& GetName() const override { return name; }

  int layer() const { return layer_; }
  void SetLayer(int layer);
  bool CompareTag(const std::string& t) const { return tag == t; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // The returned pointer stays owned by this object. During an open build its fields can still be
  // set before the component wakes.
  template <class T, class... A> T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // T may be a base class or interface; the first match wins.
  template <class T> T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  // On a miss `out` is set to null, not left as it was.
  template <class T> bool TryGetComponent(T*& out) const { return (out = GetComponent<T>()); }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Depth-first pre-order over this object and its descendants.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive object has no active descendants, so the whole branch is cut here.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // Starts at this object itself. An inactive one is passed over but the climb goes on, so an
  // active ancestor can still match.
  template <class T> T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->transform_.parent() ? o->transform_.parent()->gameObject() : nullptr)
      if (includeInactive || o->activeInHierarchy_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Runtime;
  friend class Transform;
  friend class Component;
  friend class SceneManager;
  explicit SceneObject(std::string name);
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c);
  // Recomputes the in-hierarchy flag of this subtree and runs the steps that follow from it.
  void RefreshActive();
  void SetSceneRecursive(Scene* scene);

  // Built with this object as its owner. Members die in reverse order, so components_, declared
  // last, goes while name and transform_ still exist.
  Transform transform_{this};
  Scene* scene_ = nullptr;
  int layer_ = 0;
  bool activeSelf_ = true;
  // True when this object and all its ancestors have activeSelf_ set; RefreshActive keeps it in
  // step.
  bool activeInHierarchy_ = true;
  std::vector<std::unique_ptr<Component>> components_;
};

// Defined down here because owner_ must point to a complete type.
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
