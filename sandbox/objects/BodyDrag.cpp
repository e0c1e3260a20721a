/*
 * Drags a body by way of the play controller's point body and joint, and turns hard impacts into
 * damage. Start ties the body to the joint; each Step then steers the point body, and the joint
 * brings the dragged body along.
 */
#include "sandbox/objects/BodyDrag.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "sandbox/GameController.h"
#include "sandbox/PlayController.h"
#include "sandbox/objects/Objector.h"

namespace body_drag {

void Start(engine::RigidBody* rb) {
  PlayController* play = PlayController::instance.Get();
  if (play && play->pointJoint) play->pointJoint->SetConnectedBody(rb);
}

engine::Vec3 Step(engine::RigidBody* rb, const engine::Vec3& target) {
  PlayController* play = PlayController::instance.Get();
  GameController* game = GameController::instance.Get();
  if (!rb || !play || !play->pointRb) return engine::Vec3(0);
  float speed = game ? game->dragMovementSpeed : 5;
  // Proportional to the distance left, so the pull eases off near the target: 2 units away at
  // speed 5 gives 10, half a unit gives 2.5.
  engine::Vec3 v = (target - rb->position()) * speed;
  play->pointRb->SetVelocity(v);
  return v;
}

void StepPausing(engine::RigidBody* rb, engine::Transform* trans, const engine::Vec3& target) {
  if (rb) rb->SetPosition(target);
  if (trans) trans->SetPosition(target);
}

engine::Vec3 PointVelocity() {
  PlayController* play = PlayController::instance.Get();
  return play && play->pointRb ? play->pointRb->velocity() : engine::Vec3(0);
}

void End(engine::RigidBody* rb) {
  // Axis 2 is z: a released body keeps its motion in the play plane but does not drift in depth.
  if (rb) rb->SetVelocityAxis(2, 0);
}

int ImpactDamage(float speed, float forceToHit) {
  // Written as negated comparisons so that a NaN also ends up as 0.
  if (!(forceToHit > 0) || !(speed > forceToHit)) return 0;
  // Damage starts at 10 just above the threshold and grows with speed: 25 against 10 gives 25.
  return static_cast<int>(std::trunc(speed / forceToHit * 10));
}

void OnImpact(Objector& object, float forceToHit, const engine::Collision& collision) {
  int damage = ImpactDamage(glm::length(collision.relativeVelocity), forceToHit);
  if (damage <= 0) return;
  engine::Vec3 at = collision.contactCount() > 0 ? collision.GetContact(0).point : object.Position();
  object.ApplyDamage(damage, at);
}

}  // namespace body_drag
