/*
 * Both forms play the same blood effect and ignore the float; the one with a direction does
 * nothing when there is no effect pool.
 */
#include "sandbox/objects/Ground.h"

#include "frame/EffectPooling.h"
#include "sandbox/objects/BodyContact.h"

void Ground::Decal(const engine::Vec3& hitPosition, float) {
  BodyContact::PlayEffect(EffectName::BloodDecalEffectBig, hitPosition);
}

void Ground::Decal(const engine::Vec3& hitPosition, const engine::Vec3& direction, float) {
  if (EffectPooling* effects = EffectPooling::instance.Get())
    effects->Get(EffectName::BloodDecalEffectBig)->Active(hitPosition, direction);
}
