#pragma once
// The beam hero: a human that charges and fires an energy beam from `startVorsaTrans`.
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "sandbox/objects/HumanObjector.h"

class BrakkaObjector : public HumanObjector {
 public:
  engine::Ref<engine::LineRenderer> lr;  // the beam
  engine::Ref<engine::ParticleSystem> hitEffect;
  engine::Ref<engine::ParticleSystem> startEffect;
  engine::Ref<engine::ParticleSystem> chargeEffect;
  engine::Ref<engine::Transform> startVorsaTrans;  // the beam's origin and direction
  bool isVorsa = false;                            // the beam is on (set by the beam routine)
  float vorsaRange = 20;                           // how far the beam reaches
  static constexpr float kVorsaRadius = 0.1f;

  // The charge: the "atk3" pose at once and the charge glow.
  void ChargeVorsa();
  // The beam comes on: the "laser" pose, the muzzle flash, the line shown.
  void Vorsa();
  void HideVorsa();
  // One frame of the beam: it runs to the first body part ahead (not the hero's own), which
  // takes the hero's attack as part damage.
  void DoVorsa();

  // A hero recalled in the middle of its beam comes back with the beam off and the body loose.
  void Deactive() override;
  void LateUpdate() override;
};
