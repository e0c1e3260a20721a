#pragma once
// The spawn container round every sandbox object: what the pools hand out and what is moved to
// the spawn point. The object itself sits below it.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "sandbox/GameData/ItemData.h"
#include "sandbox/GameData/ItemIdentity.h"

class Objector;

class ObjectorParent : public engine::Component {
 public:
  engine::Ref<Objector> o;
  // Run once when the object is recalled or deleted (a tool fixed to it goes with it).
  std::vector<std::function<void()>> actionOnDelete;

  // The object below this container, looked up on first use.
  Objector* objector();
  // Places the container, switches it on and sets the object up from `entry` as item `index`.
  void OnSpawn(const engine::Vec3& position, ItemData* entry, int32_t index);
  void Active();
  void Deactive();
  // Runs the delete callbacks once and forgets them.
  void RunDeleteCallbacks();

  // The identity the pool handed this container out under; none for one made elsewhere.
  const std::optional<ItemIdentity>& PoolIdentity() const { return identity_; }
  // The order in which the pool handed containers out (a later spawn has a larger number).
  uint64_t SpawnOrder() const { return spawnOrder_; }
  bool IsDeleted() const { return deleted_; }

 private:
  friend class ObjectorPooling;
  std::optional<ItemIdentity> identity_;
  uint64_t spawnOrder_ = 0;
  bool deleted_ = false;
};
