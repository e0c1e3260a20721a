#pragma once
// A gun whose attack lasts instead of firing once: a flame or wind stream, or a growing beam.
// Switching auto shooting on starts it; it ends by itself after the entry's attack time in the
// hand of a character that is not auto-attacking, or when it is ended or the gun is put away.
#include "engine/core/Math.h"
#include "sandbox/items/Gun.h"

namespace engine {
class Collider;
}
class IDragable;

class GunStream : public Gun {
 public:
  engine::Vec3 rect{0.5f};  // half extents of the hit box
  float offSetX = 1;        // distance of the box centre along the barrel
  float timerCheck = 0;     // time since the attack began

  void Attack() override;
  void AutoShootToggle() override;
  void Deactive() override;
  // The stream: a pass over the box every attack interval while attacking.
  void Update() override;
  // Stops an attack in progress.
  virtual void EndAttack();
  // What the stream or beam shows while attacking goes away.
  virtual void HideEffect() = 0;

  // The hit box's centre: along the barrel, wherever the gun points. The box itself stays
  // aligned with the world.
  engine::Vec3 BoxCenter() const;

 protected:
  virtual void OnAttack();
  // Each frame the gun is not attacking.
  virtual void OnIdle() {}
  // One collider in the box that carries a dragable.
  virtual void Pass(engine::Collider* /*collider*/, IDragable* /*dragable*/) {}
  // Counts the attack's time; true once a holder that is not auto-attacking has had it for
  // longer than the entry's attack time. Without a holder the attack goes on.
  bool AttackTimeIsUp();
};
