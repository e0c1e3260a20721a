#pragma once
// A loaded scene: its key and its root objects in order.
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
 public:
  explicit Scene(std::string name, int buildIndex = -1) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<SceneObject*>& GetRootGameObjects() const { return Roots(); }

 private:
  friend class SceneObject;
  friend class Transform;
  friend class SceneManager;
  friend class Runtime;
  // The roots in order, without those destroyed since the last look.
  std::vector<SceneObject*>& Roots() const;
  // A root was destroyed: it leaves the list at the next look, so destroying many roots at once
  // costs one pass instead of one search each.
  void DropRoot() { ++dropped_; }
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  mutable std::vector<SceneObject*> roots_;
  mutable size_t dropped_ = 0;
};

}  // namespace engine
