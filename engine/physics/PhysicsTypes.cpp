/*
 * Resolves a raycast hit or a collision to the transform it belongs to, null when it names none.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace engine {

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

}  // namespace engine
