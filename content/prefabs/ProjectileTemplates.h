#pragma once
// The pooled projectiles, registered as "Sandbox/Projectile/<name>": a bright body that flies
// without gravity on the projectile layer, with its behaviour data from "Projectiles/<name>".
// The projectile pool lists them by id in this order: Bullet, GunBullet, FreezeBullet, Plasma,
// EnergyBall, LaserBolt.
namespace content {

void RegisterProjectileTemplates();

}  // namespace content
