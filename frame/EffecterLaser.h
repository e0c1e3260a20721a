#pragma once
// A beam from the effect to a hit point with a glow at the far end. Weapons keep it busy by
// keeping its object shown and call Set every frame; hiding it frees it at once.
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "frame/Effecter.h"

class EffecterLaser : public Effecter {
 public:
  engine::Ref<engine::SceneObject> hitEffect;
  float hitOffset = 0;
  bool useLaserRotation = false;
  float MaxLength = 20;
  engine::Ref<engine::LineRenderer> Laser;

  bool IsUsing() const override;
  // Runs the beam from the effect's position to `pos` and puts the hit glow there.
  void Set(const engine::Vec3& pos);
};
