/*
 * Keeps one dispatcher alive and lets it call the registered objects each frame. Ensure finds or
 * creates it, Awake settles which copy stays, and Update walks the list while objects may register
 * or leave from inside their own BatchUpdate. The list holds raw pointers, so an object must
 * deregister before it is destroyed.
 */
#include "frame/UpdateController.h"

#include <algorithm>

#include "engine/core/Runtime.h"

UpdateController* UpdateController::Ensure() {
  if (instance) return instance.Get();
  if (auto* found = engine::FindObjectOfType<UpdateController>()) return found;
  auto* object = engine::SceneObject::Create("UpdateController");
  auto* c = object->AddComponent<UpdateController>();
  if (!instance) instance = c;  // inside a build the creation step runs later
  return instance.Get();
}

void UpdateController::EnsureOnSceneLoads() {
  engine::Runtime::Current().scenes().sceneLoaded.Add([](engine::Scene*) { Ensure(); });
}

void UpdateController::Awake() {
  if (instance && instance.Get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  listUpdates_.clear();
  engine::DontDestroyOnLoad(gameObject());
}

void UpdateController::RegisterUpdater(IUpdatable* updatable, UpdateMode, UpdateMode) {
  if (!updatable) return;
  if (std::find(listUpdates_.begin(), listUpdates_.end(), updatable) != listUpdates_.end()) return;
  listUpdates_.push_back(updatable);
}

void UpdateController::DeregisterUpdate(IUpdatable* update) {
  auto it = std::find(listUpdates_.begin(), listUpdates_.end(), update);
  if (it == listUpdates_.end()) return;
  size_t index = static_cast<size_t>(it - listUpdates_.begin());
  listUpdates_.erase(it);
  // Removal shifts later entries down by one. With the cursor at 2, removing index 1 moves the
  // cursor to 1, and the loop's ++ brings it back to 2, where the old entry 3 now sits.
  if (inPass_ && index <= cursor_) --cursor_;  // unsigned wrap is undone by the loop's ++
}

void UpdateController::Update() {
  inPass_ = true;
  calledThisPass_.clear();
  for (cursor_ = 0; cursor_ < listUpdates_.size(); ++cursor_) {
    IUpdatable* u = listUpdates_[cursor_];
    if (!calledThisPass_.insert(u).second) continue;
    u->BatchUpdate();
  }
  inPass_ = false;
}
