/*
 * Stretches a line from the effect to a given point and moves the hit object there; visibility in
 * the hierarchy alone decides whether it is busy.
 */
#include "frame/EffecterLaser.h"

bool EffecterLaser::IsUsing() const { return gameObject()->activeInHierarchy(); }

void EffecterLaser::Set(const engine::Vec3& pos) {
  if (engine::LineRenderer* line = Laser.Get()) {
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, transform().position());
    line->SetPosition(1, pos);
  }
  if (engine::SceneObject* hit = hitEffect.Get()) hit->transform().SetPosition(pos);
}
