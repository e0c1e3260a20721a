#pragma once
// A template: a builder registered under a key that makes a fresh object tree and wires its
// references. Copies of a Prefab share the builder; instantiating runs it again.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class Transform;

class Prefab {
 public:
  // Makes the tree's root under `parent` (which may be null) and returns it. Local poses the
  // builder sets are relative to the parent.
  using Builder = std::function<SceneObject*(Transform* parent)>;

  Prefab() = default;
  Prefab(std::string key, Builder builder);

  const std::string& key() const;
  bool IsValid() const { return def_ != nullptr; }
  explicit operator bool() const { return IsValid(); }
  bool operator==(const Prefab& other) const { return def_ == other.def_; }

 private:
  friend SceneObject* Instantiate(const Prefab&, Transform*);
  friend SceneObject* Instantiate(const Prefab&, const Vec3&, const Quat&, Transform*);
  SceneObject* Build(Transform* parent, const Vec3* position, const Quat* rotation) const;
  struct Def {
    std::string key;
    Builder builder;
  };
  std::shared_ptr<const Def> def_;
};

// A fresh copy of the template under `parent`. Its components wake after the builder has
// wired them (and only if the parent is active). Null, logged, for an empty template.
SceneObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// The same, with the root placed at a world position and rotation before anything wakes.
SceneObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                         Transform* parent = nullptr);

}  // namespace engine
