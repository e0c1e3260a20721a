#pragma once
// The physics layers of the play scenes: their names, what collides with what, and the mask the
// pointer's rays use. Sandbox bodies use the default layer; block meshes, body parts and the
// character layer are shared with the templates.
namespace engine {
class SceneObject;
}

namespace content::layers {

inline constexpr int kDefault = 0;
inline constexpr int kGround = 6;
inline constexpr int kBodypart = 7;  // the ragdoll templates' body parts
inline constexpr int kCharacter = 8;
inline constexpr int kObject = 9;
inline constexpr int kBlock = 10;  // block meshes (see the sandbox templates)
inline constexpr int kBackWall = 11;
inline constexpr int kBound = 12;
inline constexpr int kProjectile = 13;  // pooled projectiles: their rays find what they strike
inline constexpr int kPoint = 14;  // the play controller's point body
inline constexpr int kCorpse = 15;  // a dead human's parts: the living boxes pass through them
inline constexpr int kWeapon = 16;  // what a character holds: it meets bodies, not the boxes round them

// What a projectile's ray strikes: sandbox bodies, the ground, body parts, objects and blocks;
// not the characters' own boxes (their body parts take the hit), the fallen, nor the bounds.
int ProjectileHitMask();
// Everything the finger can point at: the stage and what stands on it (not the bounds).
int PointerMask();
// Puts `root` and everything under it on `layer`.
void SetLayerInChildren(engine::SceneObject* root, int layer);
// Names the layers and fills the collision matrix; safe to run again.
void SetUpPlayLayers();

}  // namespace content::layers
