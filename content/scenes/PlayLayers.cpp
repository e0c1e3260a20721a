#include "content/scenes/PlayLayers.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"

namespace content::layers {

int PointerMask() {
  return (1 << kDefault) | (1 << kGround) | (1 << kBodypart) | (1 << kCharacter) | (1 << kObject) | (1 << kBlock) |
         (1 << kBackWall) | (1 << kCorpse) | (1 << kWeapon);
}

int ProjectileHitMask() {
  return (1 << kDefault) | (1 << kGround) | (1 << kBodypart) | (1 << kObject) | (1 << kBlock) | (1 << kWeapon);
}

void SetLayerInChildren(engine::SceneObject* root, int layer) {
  if (!root) return;
  root->SetLayer(layer);
  for (engine::Transform* child : root->transform().children()) SetLayerInChildren(child->gameObject(), layer);
}

void SetUpPlayLayers() {
  using engine::Physics;
  Physics::SetLayerName(kGround, "Ground");
  Physics::SetLayerName(kBodypart, "Bodypart");
  Physics::SetLayerName(kCharacter, "Character");
  Physics::SetLayerName(kObject, "Object");
  Physics::SetLayerName(kBlock, "Block");
  Physics::SetLayerName(kBackWall, "BackWall");
  Physics::SetLayerName(kBound, "Bound");
  Physics::SetLayerName(kProjectile, "Projectile");
  Physics::SetLayerName(kPoint, "Point");
  Physics::SetLayerName(kCorpse, "Corpse");
  Physics::SetLayerName(kWeapon, "Weapon");
  // A blade thrown at a character strikes and sticks in its limbs, not in the box round it, and
  // a weapon on the ground does not trip the living.
  Physics::IgnoreLayerCollision(kWeapon, kCharacter, true);
  // The living pass over the fallen: neither their boxes nor their limbs touch a corpse, so the
  // last fighters are not tripped on the heap between them and a heap at rest is left to sleep.
  Physics::IgnoreLayerCollision(kCharacter, kCorpse, true);
  Physics::IgnoreLayerCollision(kBodypart, kCorpse, true);
  // A shot that strikes by contact meets what its ray would, not the boxes around characters.
  for (int layer : {kProjectile, kCharacter, kCorpse, kBound})
    Physics::IgnoreLayerCollision(kProjectile, layer, true);
  // The back wall only stops rays; the point body only carries the drag joint.
  for (int layer = 0; layer < 32; ++layer) {
    Physics::IgnoreLayerCollision(kBackWall, layer, true);
    Physics::IgnoreLayerCollision(kPoint, layer, true);
  }
}

}  // namespace content::layers
