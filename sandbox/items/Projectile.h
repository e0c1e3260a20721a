#pragma once
// A pooled projectile: a shooter takes one from the pool, places, turns and launches it; from
// then on physics moves it, and a short ray along its facing finds what it strikes. It goes back
// to the pool by switching itself off.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "frame/IUpdatable.h"
#include "sandbox/CombatSystem/ComboHit.h"

class Objector;
class ProjectileDataSO;

class Projectile : public engine::Component, public IUpdatable {
 public:
  // How far ahead the hit ray looks, and the longest a projectile stays in flight.
  static constexpr float kRayLength = 0.4f;
  static constexpr float kMaxLifetime = 5.0f;

  bool isDeactive = false;
  int id = 0;
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<Objector> attacker;  // weak: a shooter gone before the hit deals no damage
  engine::Ref<engine::Transform> trans;
  std::shared_ptr<const ProjectileDataSO> projectileData;
  std::shared_ptr<const ComboHit> hit;

  virtual void SetUp(const engine::Vec3& startPosition, Objector* shooter, std::shared_ptr<const ComboHit> hitRecord);
  virtual void Rotate(const engine::Vec3& direction);
  virtual void Launch(const engine::Vec3& velocity);
  virtual void Active();
  virtual void Deactive();
  void BatchUpdate() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Game time of the launch and where the projectile was last frame, for the lifetime and the
  // swept hit test.
  float launchedAt_ = 0;
  engine::Vec3 lastPosition_{0};
};
