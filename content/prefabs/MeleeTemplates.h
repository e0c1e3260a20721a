#pragma once
// The templates of the melee weapons, registered as "Sandbox/Melee/<title without spaces>":
// blades that stick (sword, axe, saber), the katana and the knife that never do, and the blunt
// weapons (mace, hammer, baseball bat) that only hit. Each is a body in its spawn container with
// its grip, its striking collider named "Sharp", its tip and its release box.
namespace content {

void RegisterMeleeTemplates();

}  // namespace content
