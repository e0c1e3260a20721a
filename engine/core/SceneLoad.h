#pragma once
// The handle of an asynchronous scene load: completion rises while the scene's content loads
// and reaches 1.0 once loaded, even while activation is held back by the caller.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Scene;

enum class LoadStatus { Loading, Loaded, Succeeded, Failed };

struct SceneLoadState {
  std::string key;
  int priority = 0;
  float percent = 0;
  int stepsDone = 0;
  int stepsTotal = 1;
  bool allowActivation = true;
  LoadStatus status = LoadStatus::Loading;
  std::string error;
  Scene* scene = nullptr;  // set once activated
  bool released = false;
};

class SceneLoadHandle {
 public:
  SceneLoadHandle() = default;
  explicit SceneLoadHandle(std::shared_ptr<SceneLoadState> s) : state_(std::move(s)) {}

  bool IsValid() const { return state_ != nullptr; }
  const std::string& Key() const;
  float PercentComplete() const { return state_ ? state_->percent : 0.0f; }
  // Loaded (ready to activate), activated, or failed.
  bool IsLoaded() const {
    return state_ && state_->status != LoadStatus::Loading;
  }
  // Activated or failed: nothing more will happen.
  bool IsDone() const {
    return state_ && (state_->status == LoadStatus::Succeeded || state_->status == LoadStatus::Failed);
  }
  LoadStatus Status() const { return state_ ? state_->status : LoadStatus::Failed; }
  bool Failed() const { return Status() == LoadStatus::Failed; }
  const std::string& Error() const;
  Scene* GetScene() const { return state_ ? state_->scene : nullptr; }
  bool AllowSceneActivation() const { return state_ && state_->allowActivation; }
  // Activation happens at the end of the frame in which it is allowed and the load is complete.
  void SetAllowSceneActivation(bool allow) {
    if (state_) state_->allowActivation = allow;
  }
  void Release() {
    if (state_) state_->released = true;
  }
  const std::shared_ptr<SceneLoadState>& State() const { return state_; }

 private:
  std::shared_ptr<SceneLoadState> state_;
};

}  // namespace engine
