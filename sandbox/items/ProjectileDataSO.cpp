#include "sandbox/items/ProjectileDataSO.h"

// Placeholder bodies: the hit rule replaces this section.
void ProjectileDataSO::OnHit(Projectile*, engine::Collider*, const engine::Vec3&) const {}
void ProjectileDataSO::Register(engine::AssetRegistry&) {}
