/*
 * Pushes the owner of each body passed to it along the muzzle's right axis, without dealing damage
 * here.
 */
#include "sandbox/items/GunStorm.h"

#include "sandbox/IDragable.h"
#include "sandbox/objects/Objector.h"

void GunStorm::HideEffect() {
  if (engine::ParticleSystem* ps = muzzlePS.Get()) ps->Stop();
}

void GunStorm::Pass(engine::Collider*, IDragable* dragable) {
  if (Objector* o = dragable->GetObjector()) o->AddForce(kWindSpeed * Muzzle().right());
}
