#pragma once
// The damage handlers of an object, created on first need on the object's own scene object.
class CharacterAttackHandler;
class CharacterEffectHandler;
class CharacterStatBonusHandler;
class Objector;

class CharacterExtension {
 public:
  static CharacterAttackHandler* GetAttackHandler(Objector* character);
  static CharacterEffectHandler* GetEffectHandler(Objector* character);
  static CharacterStatBonusHandler* GetStatBonusHandler(Objector* character);
};
