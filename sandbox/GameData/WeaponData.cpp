#include "sandbox/GameData/WeaponData.h"

#include "sandbox/objects/Objector.h"

// Placeholder bodies: the projectile shot replaces this section.
void WeaponData::Launch(Objector*, engine::Transform*) {}
engine::Routine WeaponData::Shoot(engine::Ref<Objector>, engine::Ref<engine::Transform>) { co_return; }
