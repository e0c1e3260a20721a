#pragma once
// The strike of a hand at an attack's hit moment: every body part inside a sphere around the
// hand is a hit of its own, dealt through the attacker's damage entry, with an impact spark.
class ComboHit;
class DynamicObject;
namespace engine {
class Transform;
}

class MeleeHandSphere {
 public:
  // Parts without a draggable are skipped, and so are the attacker's own unless
  // `struckIsAttacker`: then every part found counts and the attacker's own object is named
  // as the struck one (so no struck part takes part damage).
  static void Strike(DynamicObject* attacker, engine::Transform* hand, float radius, int hitLayer, const ComboHit* hit,
                     bool struckIsAttacker = false);
};
