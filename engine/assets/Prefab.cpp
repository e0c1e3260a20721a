/*
 * Runs a shared builder to make a fresh object tree, then parents and places its root. Both
 * Instantiate overloads go through Build, which holds the runtime in build mode from before the
 * builder runs until the root is in place.
 */
#include "engine/assets/Prefab.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
const std::string kNoKey;
}

// Without a builder the key is dropped too, so the template is empty and key() returns the shared
// empty string.
Prefab::Prefab(std::string key, Builder builder)
    : def_(builder ? std::make_shared<const Def>(Def{std::move(key), std::move(builder)}) : nullptr) {}

const std::string& Prefab::key() const { return def_ ? def_->key : kNoKey; }

SceneObject* Prefab::Build(Transform* parent, const Vec3* position, const Quat* rotation) const {
  if (!def_) {
    Log::Error("Instantiate: the template is empty");
    return nullptr;
  }
  Runtime& rt = Runtime::Current();
  rt.BeginBuild();
  SceneObject* root = def_->builder(parent);
  if (root) {
    // Builders that ignore the parent still end up under it, keeping their local pose.
    if (root->transform().parent() != parent) root->transform().SetParent(parent, false);
    // The two pointers come as a pair: testing position also covers rotation.
    if (position) root->transform().SetPositionAndRotation(*position, *rotation);
  } else {
    Log::Error("Instantiate: the builder of template '", def_->key, "' made nothing");
  }
  rt.EndBuild();
  return root;
}

SceneObject* Instantiate(const Prefab& prefab, Transform* parent) {
  return prefab.Build(parent, nullptr, nullptr);
}

SceneObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                         Transform* parent) {
  return prefab.Build(parent, &position, &rotation);
}

}  // namespace engine
