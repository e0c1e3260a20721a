#pragma once
// A pooled projectile: a shooter takes one from the pool, places, turns and launches it; from
// then on physics moves it, and a short ray along its facing finds what it strikes. It goes back
// to the pool by switching itself off.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Bounds.h"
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
  // Where a projectile may fly: the stage between its side bounds, from below the ground to
  // well above what the camera shows. Leaving it ends the flight like the lifetime does.
  engine::Bounds flightBound{engine::Vec3(0, 25, 0), engine::Vec3(132, 80, 40)};  // centre, size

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
  // What every set-up does before switching on: the shooter and hit kept, the body still at the
  // start, the flight's clock and sweep started.
  void Place(const engine::Vec3& startPosition, Objector* shooter, std::shared_ptr<const ComboHit> hitRecord);
  // Whether the collider belongs to the shooter (through its drag handler or its ragdoll body).
  bool IsShooter(engine::Collider* collider) const;
  // Past its lifetime or out of the stage: it goes back without a hit.
  bool OutOfFlight(const engine::Vec3& at) const;
  // Game time of the launch and where the projectile was last frame, for the lifetime and the
  // swept hit test.
  float launchedAt_ = 0;
  engine::Vec3 lastPosition_{0};
};
