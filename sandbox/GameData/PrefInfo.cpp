/*
 * Keeps one-time flags as integers in the engine preferences, apart from the player's record. The
 * getter and setter of a flag must use the same key string.
 */
#include "sandbox/GameData/PrefInfo.h"

#include "engine/storage/Prefs.h"

namespace {
// A key that was never written reads as 0, so a flag starts unset.
bool IsSet(const char* key) { return engine::Prefs::GetInt(key, 0) == 1; }
void Set(const char* key) { engine::Prefs::SetInt(key, 1); }
}  // namespace

bool PrefInfo::IsSpawnTut() { return IsSet("SpawnTut"); }
void PrefInfo::SetSpawnTut() { Set("SpawnTut"); }
bool PrefInfo::IsControlTut() { return IsSet("ControlTut"); }
void PrefInfo::SetControlTut() { Set("ControlTut"); }
bool PrefInfo::IsControlGun() { return IsSet("ControlGun"); }
void PrefInfo::SetControlGun() { Set("ControlGun"); }
bool PrefInfo::IsAttackWeaponTut() { return IsSet("AttackTut"); }
void PrefInfo::SetAttackWeaponTut() { Set("AttackTut"); }
bool PrefInfo::IsRated() { return IsSet("Rate"); }
void PrefInfo::SetRated() { Set("Rate"); }
