/*
 * Names a hit's element; CharacterAttackHandler applies fire resistance for fire alone.
 */
#pragma once
enum class AttackElement { none = 0, fire = 1, frost = 2 };
