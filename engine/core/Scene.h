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
  const std::vector<SceneObject*>& GetRootGameObjects() const { return roots_; }

 private:
  friend class SceneObject;
  friend class Transform;
  friend class SceneManager;
  friend class Runtime;
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  std::vector<SceneObject*> roots_;
};

}  // namespace engine
