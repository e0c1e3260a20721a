#include "sandbox/items/Gun.h"

// Placeholder bodies: the gun's behaviour replaces this section.
void Gun::Deactive() { Weapon::Deactive(); }
void Gun::Attack() { Weapon::Attack(); }
void Gun::Update() {}
void Gun::AutoShootToggle() { isAutoShooting = !isAutoShooting; }
