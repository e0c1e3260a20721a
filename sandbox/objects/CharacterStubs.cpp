// Placeholder definitions so that every piece links while the characters are written; each
// owner replaces its part of this file with the class's own source file.
#include "sandbox/GameData/WeaponData.h"
#include "sandbox/items/Weapon.h"

// --- weapons ---
int32_t Weapon::TotalDmg() const { return weaponData ? weaponData->stat.atk : 0; }
void Weapon::SetUp(ItemData* item) {
  Objector::SetUp(item);
  weaponData = dynamic_cast<WeaponData*>(item);
}
void Weapon::Attack() {}
void Weapon::ApplyDamage(int32_t, const engine::Vec3&) {}
void Weapon::Rotate(const engine::Vec3& d) { Objector::Rotate(d); }
void Weapon::OnClaimed(DynamicObject*) {}
void Weapon::OnDropped() {}
std::string Weapon::attackName() const { return weaponData ? weaponData->attackName : std::string(); }
void Weapon::ActiveCollision(bool) {}
void Weapon::Start() {}
