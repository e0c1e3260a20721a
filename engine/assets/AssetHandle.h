#pragma once
// The handle of an asynchronous asset load (one key, or every asset of a label): completion
// 0..1, done, result, failure and release.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoad.h"

namespace engine {

class AssetRegistry;

struct AssetLoadState {
  std::vector<std::string> keys;  // what is left to load, in order
  size_t next = 0;
  bool single = true;             // one key: a result of another type fails the load
  bool (*accepts)(Object*) = nullptr;  // null: templates are wanted
  float percent = 0;
  LoadStatus status = LoadStatus::Loading;  // Loading, then Succeeded or Failed
  std::string error;
  bool released = false;
  std::vector<std::shared_ptr<Object>> objects;  // the results, once done
  std::vector<Prefab> prefabs;
  std::vector<std::function<void()>> completed;
};

template <class T>
class AssetHandle {
 public:
  // What a load gives: a template by value, any other asset shared.
  using Item = std::conditional_t<std::is_same_v<T, Prefab>, Prefab, std::shared_ptr<T>>;

  AssetHandle() = default;
  explicit AssetHandle(std::shared_ptr<AssetLoadState> s) : s_(std::move(s)) {}

  bool IsValid() const { return s_ && !s_->released; }
  float PercentComplete() const { return s_ ? s_->percent : 0.0f; }
  bool IsDone() const { return s_ && s_->status != LoadStatus::Loading; }
  LoadStatus Status() const { return s_ ? s_->status : LoadStatus::Failed; }
  bool Failed() const { return Status() == LoadStatus::Failed; }
  const std::string& Error() const {
    static const std::string none;
    return s_ ? s_->error : none;
  }
  // The (first) loaded asset; null while loading, on failure and after release.
  Item Result() const {
    auto all = Results();
    return all.empty() ? Item{} : all.front();
  }
  std::vector<Item> Results() const {
    std::vector<Item> out;
    if (!IsValid() || s_->status != LoadStatus::Succeeded) return out;
    if constexpr (std::is_same_v<T, Prefab>) {
      out = s_->prefabs;
    } else {
      for (auto& o : s_->objects)
        if (auto t = std::dynamic_pointer_cast<T>(o)) out.push_back(std::move(t));
    }
    return out;
  }
  // Runs `fn` once the load is done (at once if it already is); not after release.
  void Completed(std::function<void(const AssetHandle&)> fn) {
    if (!s_) return;
    if (IsDone()) {
      if (!s_->released) fn(*this);
      return;
    }
    // Weak: the state must not own a handle to itself.
    std::weak_ptr<AssetLoadState> weak = s_;
    s_->completed.push_back([weak, fn = std::move(fn)] {
      if (auto s = weak.lock()) fn(AssetHandle(s));
    });
  }
  // Ends the handle: its results read as empty, a load in progress stops. Loaded assets stay
  // cached (other assets may point at them).
  void Release() {
    if (!s_) return;
    s_->released = true;
    s_->completed.clear();
  }
  const std::shared_ptr<AssetLoadState>& State() const { return s_; }

 private:
  std::shared_ptr<AssetLoadState> s_;
};

}  // namespace engine
