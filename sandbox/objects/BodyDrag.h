#pragma once
// What builder objects and blocks share: holding their body on the play controller's point
// joint, and taking damage from hard impacts.
#include "engine/core/Math.h"

namespace engine {
class Collision;
class RigidBody;
class Transform;
}  // namespace engine
class Objector;

namespace body_drag {

// Hangs `rb` on the play controller's point joint.
void Start(engine::RigidBody* rb);
// Drives the point body towards `target`; gives the velocity it set.
engine::Vec3 Step(engine::RigidBody* rb, const engine::Vec3& target);
// While paused the body is put straight on the finger.
void StepPausing(engine::RigidBody* rb, engine::Transform* trans, const engine::Vec3& target);
// The point body's current velocity (what a release throws with).
engine::Vec3 PointVelocity();
// Lets go of the body, keeping its x and y velocity; it stays in the z = 0 plane.
void End(engine::RigidBody* rb);
// The damage an impact at `speed` deals with threshold `forceToHit`: 0 up to the threshold.
int ImpactDamage(float speed, float forceToHit);
// Applies an impact's damage at its first contact point.
void OnImpact(Objector& object, float forceToHit, const engine::Collision& collision);

}  // namespace body_drag
