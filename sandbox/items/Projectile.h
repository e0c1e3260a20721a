#pragma once
// A pooled projectile. What it does once launched comes with the projectiles; the pool only
// makes, keeps and hands them out.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

class Objector;

class Projectile : public engine::Component {
 public:
  bool isDeactive = false;
  int id = 0;
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<Objector> attacker;
  engine::Ref<engine::Transform> trans;
};
