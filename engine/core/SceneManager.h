#pragma once
// Scenes registered by key as builders; loading replaces the active scene, while objects
// marked to survive loads live on in the persistent scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SceneLoad.h"

namespace engine {

class Scene;
class SceneObject;

// Builds a scene's objects. Lifecycle steps of what it makes run after it returns.
using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  // Registration order is the build order; the first registered scene is the first scene.
  // `loadFrames` is how many frames its content takes to load.
  void Register(const std::string& key, SceneBuilder builder, int loadFrames = 8);
  bool IsRegistered(const std::string& key) const;
  const std::vector<std::string>& BuildOrder() const { return order_; }

  SceneLoadHandle LoadAsync(const std::string& key, int priority = 0, bool activateOnLoad = true);
  // Loads and activates at once (boot, tests). False when the key is unknown.
  bool LoadImmediate(const std::string& key);

  Scene* GetActiveScene() const { return active_; }
  Scene* PersistentScene() const { return persistent_.get(); }
  // Loaded scenes, the active first, then the persistent one.
  std::vector<Scene*> LoadedScenes() const;
  // The scene new objects go into: the one being built, else the active one.
  Scene* TargetScene() const;
  void DontDestroyOnLoad(SceneObject* object);
  bool IsLoading() const { return !pending_.empty(); }

  Event<Scene*> sceneLoaded;

  // Runtime hooks.
  void Tick();            // advances loads, once a frame
  void ActivatePending(); // end of frame: activates loads that are ready and allowed
  void UnloadAll();
  // Drops destroyed roots from the loaded scenes' lists (before their memory is freed).
  void CompactRoots();

 private:
  struct Entry {
    std::string key;
    SceneBuilder builder;
    int loadFrames;
    int buildIndex;
  };
  const Entry* Find(const std::string& key) const;
  void Activate(const Entry& entry, SceneLoadState* state);

  std::vector<Entry> entries_;
  std::vector<std::string> order_;
  std::vector<std::shared_ptr<SceneLoadState>> pending_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> activeOwned_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
};

}  // namespace engine
