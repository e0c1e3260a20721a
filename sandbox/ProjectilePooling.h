#pragma once
// Keeps projectiles by projectile id (the template's position in `temps`), three made ahead
// per kind so the first shots of a fight create nothing. Survives scene loads; the projectiles
// belong to the scene they were made in, so the pool fills again for every play scene.
#include <map>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "sandbox/items/Projectile.h"

class ProjectilePooling : public engine::Component {
 public:
  static constexpr int kMadeAhead = 3;
  static inline engine::Ref<ProjectilePooling> instance;

  std::vector<engine::Prefab> temps;
  std::map<int, std::vector<engine::Ref<Projectile>>> pools;
  engine::Ref<engine::Transform> holder;  // unset: the active scene

  // A free projectile of that id, or a new one; null (logged) for an id without a template.
  Projectile* Get(int id);
  // A projectile goes back by switching itself off.
  void ReCall(Projectile*) {}
  // Forgets projectiles that are gone and makes each kind's list up to three again.
  void Fill();

  void Awake() override;
  void OnDestroy() override;

 private:
  Projectile* Make(int id);
  bool duplicate_ = false;
};
