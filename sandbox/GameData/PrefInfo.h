#pragma once
// First-time and rating flags in the preferences: each reads as set once it holds 1.
class PrefInfo {
 public:
  static bool IsSpawnTut();
  static void SetSpawnTut();
  static bool IsControlTut();
  static void SetControlTut();
  static bool IsControlGun();
  static void SetControlGun();
  static bool IsAttackWeaponTut();
  static void SetAttackWeaponTut();
  static bool IsRated();
  static void SetRated();
};
