#pragma once
// The templates of the guns: each a small low-poly gun lying as a physics body in its spawn
// container, with its shoot point at the muzzle (right axis = firing direction), its muzzle
// particles or stream, and the control actions a gun offers. Registered as
// "Sandbox/Gun/<title without spaces>" ("Sandbox/Gun/LaserGun").
namespace content {

void RegisterGunTemplates();

}  // namespace content
