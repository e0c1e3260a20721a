/*
 * Plays a pooled particle effect with its sound. The activation methods that take a position write
 * the pose first and then go through Play, which shows the object, starts the particle systems and
 * plays the clip. Availability for reuse is read from the state of par, not from the isUsing flag
 * that the stopping methods reset.
 */
#include "frame/Effecter.h"

#include "engine/core/SceneObject.h"
#include "frame/SoundHandler.h"

using engine::Vec3;

namespace {

// A particle effect may be several systems under `par` (flash, fireball, smoke); they start
// and stop together.
template <class F> void ForEachSystem(engine::ParticleSystem* par, F f) {
  // An effect without particles is allowed: Play then only shows the object and plays the sound.
  if (!par) return;
  for (engine::ParticleSystem* ps : par->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) f(*ps);
}

}  // namespace

void Effecter::Play() {
  // Showing a hidden object runs OnEnable, which calls off a pending ClearParent; otherwise that
  // would reset the scale in the middle of the new run.
  SetActive();
  ForEachSystem(par.Get(), [](engine::ParticleSystem& ps) { ps.Play(); });
  // Clip is virtual, so a subclass can choose a different sound for each start.
  if (auto* sound = GetComponentInChildren<SoundHandler>()) sound->PlaySFX(Clip(), 1);
}

void Effecter::Active() { Play(); }

EffectAbstract* Effecter::Active(const Vec3& pos) {
  transform().SetPosition(pos);
  Play();
  return this;
}

EffectAbstract* Effecter::Active(const Vec3& pos, const Vec3& direction) {
  transform().SetPosition(pos);
  transform().SetRotation(engine::Math::LookRotation(direction, Vec3(1, 0, 0)));
  Play();
  return this;
}

EffectAbstract* Effecter::Active(const Vec3& pos, float size) {
  transform().SetPosition(pos);
  Scale(size);
  Play();
  return this;
}

EffectAbstract* Effecter::ActiveLocalPos(const Vec3& pos, const Vec3& direction, const Vec3& rot) {
  transform().SetLocalPosition(pos);
  // Despite its name, `direction` is the local scale here; the orientation comes from `rot`.
  transform().SetLocalScale(direction);
  transform().SetLocalEulerAngles(rot);
  Play();
  return this;
}

EffectAbstract* Effecter::ActiveLocalPos(const Vec3& pos, const Vec3& direction) {
  transform().SetLocalPosition(pos);
  transform().SetLocalScale(direction);
  Play();
  return this;
}

EffectAbstract* Effecter::Active(const Vec3& pos, const Vec3& direction, const Vec3& rot) {
  transform().SetPosition(pos);
  transform().SetLocalScale(direction);
  transform().SetLocalEulerAngles(rot);
  Play();
  return this;
}

EffectAbstract* Effecter::SetColor(const engine::Color& color) {
  // Only par itself is tinted; the other systems beneath it keep their colours.
  if (engine::ParticleSystem* p = par.Get()) p->startColor = color;
  return this;
}

bool Effecter::IsUsing() const {
  if (isUsingImmediately) return false;
  const engine::ParticleSystem* p = par.Get();
  // Only the particles count: a sound still playing does not keep the effect busy, and without par
  // it is always free.
  return p && p->isPlaying();
}

void Effecter::Scale(float multi) {
  // Sets the scale instead of multiplying it: passing 2 twice leaves 2, not 4.
  if (engine::ParticleSystem* p = par.Get()) p->transform().SetLocalScale(Vec3(multi));
}

void Effecter::Stop() {
  isUsing = false;
  ForEachSystem(par.Get(), [](engine::ParticleSystem& ps) { ps.Stop(); });
}

void Effecter::Clear() {
  isUsing = false;
  ForEachSystem(par.Get(), [](engine::ParticleSystem& ps) { ps.Clear(); });
}

void Effecter::ImediatelyStop() {
  isUsing = false;
  // Hiding the object also runs OnDisable, which schedules the release of the followed target.
  gameObject()->SetActive(false);
}

void Effecter::ChangePosition(const Vec3& pos) { transform().SetPosition(pos); }

void Effecter::ResetLocalRotation() { transform().SetLocalEulerAngles(Vec3(0)); }

void Effecter::SetParentNew(engine::Transform* p) { transform().SetParent(p); }
