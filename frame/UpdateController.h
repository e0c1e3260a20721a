#pragma once
// The persistent per-frame dispatcher: calls BatchUpdate on every registered object once a
// frame, in registration order.
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/IUpdatable.h"

class UpdateController : public engine::Component {
 public:
  enum class UpdateMode { BucketA = 0, BucketB = 1, BucketC = 2, Always = 3, Auto = 4 };

  static inline engine::Ref<UpdateController> instance;

  // Makes sure a dispatcher exists (a persistent one is created when no scene holds it).
  static UpdateController* Ensure();
  // From now on every scene that loads without a dispatcher of its own gets the persistent one.
  static void EnsureOnSceneLoads();

  // Both modes are accepted for compatibility and ignored: everything runs every frame.
  void RegisterUpdater(IUpdatable* updatable, UpdateMode updateMode, UpdateMode fixedUpdateMode);
  void DeregisterUpdate(IUpdatable* update);
  const std::vector<IUpdatable*>& listUpdates() const { return listUpdates_; }

  void Awake() override;
  void Update() override;

 private:
  std::vector<IUpdatable*> listUpdates_;
  // The pass in progress: its cursor and who it has called, so removals during the pass
  // neither skip the next entry nor let a re-registered entry run twice.
  bool inPass_ = false;
  size_t cursor_ = 0;
  std::unordered_set<IUpdatable*> calledThisPass_;
};
