/*
 * Keys the battle effects; None marks an empty record, never a listed effect.
 */
#pragma once
enum class BattleEffectType { None = 0, Stun = 1, Burn = 2, Slow = 3, KnockBack = 4, Poison = 5 };
