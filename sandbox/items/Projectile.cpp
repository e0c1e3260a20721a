#include "sandbox/items/Projectile.h"

// Placeholder bodies: the projectile's behaviour replaces this section.
void Projectile::SetUp(const engine::Vec3&, Objector*, std::shared_ptr<const ComboHit>) {}
void Projectile::Rotate(const engine::Vec3&) {}
void Projectile::Launch(const engine::Vec3&) {}
void Projectile::Active() {}
void Projectile::Deactive() {}
void Projectile::BatchUpdate() {}
void Projectile::Awake() {}
void Projectile::OnEnable() {}
void Projectile::OnDisable() {}
