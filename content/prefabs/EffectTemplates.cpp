/*
 * Describes every visual effect as a recipe and registers each as a prefab. A Look holds the
 * particle settings, AddSystem turns one into a particle system, and the builder functions wrap
 * looks into closures that create the whole object when they are called. Templates fills a table
 * of these closures indexed by EffectName, RegisterEffects hands the table to the asset registry,
 * and FillEffectTemplates copies the prefabs into a pool. RegisterEffects must therefore run
 * before FillEffectTemplates.
 */
#include "content/prefabs/EffectTemplates.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "frame/EffectPooling.h"
#include "frame/EffecterLaser.h"
#include "frame/EffecterV2.h"
#include "frame/SoundHandler.h"

namespace content {

namespace {

using engine::Color;
using engine::ParticleShape;
using engine::ParticleSystem;
using engine::SceneObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using engine::Math::ColorFromHex;

// One particle look. Counts, speeds and sizes are for an effect at scale 1.
struct Look {
  Color color{1};
  float fadeTo = 0;  // alpha multiplier at death
  // A lower and an upper bound, as are speed and size; equal values, as in Flash, leave no spread.
  Vec2 lifetime{0.3f, 0.5f};
  Vec2 speed{2, 4};
  Vec2 size{0.1f, 0.2f};
  Vec2 sizeOverLife{1, 1};
  float gravity = 0;
  // Particles released at time zero; 0 adds no burst, which is how the looping looks work on rate
  // alone.
  int burst = 10;
  float rate = 0;
  bool looping = false;
  float duration = 0.5f;
  ParticleShape shape = ParticleShape::Sphere;
  float angle = 25;
  float radius = 0;
  bool glow = false;   // additive
  bool world = true;   // particles stay where they were born when the emitter moves
};

// The two materials that all effects share, held by shared_ptr so that every closure keeps them
// alive.
struct Materials {
  std::shared_ptr<engine::Material> glow;
  std::shared_ptr<engine::Material> soft;
};

// Copies a look onto a new system and leaves it stopped and empty. Scale multiplies speed, size,
// rate, burst count and radius, but not lifetime, duration or gravity, so a larger effect spreads
// further in the same time.
ParticleSystem* AddSystem(SceneObject* o, const Look& l, const Materials& m, float scale = 1) {
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->Stop();
  ps->Clear();
  ps->looping = l.looping;
  ps->duration = l.duration;
  ps->startLifetime = l.lifetime;
  ps->startSpeed = l.speed * scale;
  ps->startSize = l.size * scale;
  ps->sizeOverLifetime = l.sizeOverLife;
  ps->startColor = l.color;
  // White leaves the colour channels as the look set them, so only the alpha moves, towards
  // fadeTo.
  ps->colorOverLifetimeEnd = Color(1, 1, 1, l.fadeTo);
  ps->gravityModifier = l.gravity;
  ps->rateOverTime = l.rate * scale;
  ps->bursts.clear();
  // Adding 0.5 rounds to the nearest whole particle: 14 sparks at scale 0.7 make 9.8, so 10. A
  // small enough scale rounds to none.
  if (l.burst > 0) ps->bursts.push_back({0, static_cast<int>(static_cast<float>(l.burst) * scale + 0.5f)});
  ps->shape = l.shape;
  ps->shapeAngle = l.angle;
  ps->shapeRadius = l.radius * scale;
  ps->simulationSpace = l.world ? engine::ParticleSimulationSpace::World : engine::ParticleSimulationSpace::Local;
  ps->material = l.glow ? m.glow : m.soft;
  return ps;
}

SceneObject* Child(const char* name, SceneObject* parent) { return SceneObject::Create(name, &parent->transform()); }

// --- The looks ------------------------------------------------------------------------------

Look Sparks(Color c) {
  // The base for debris, embers, muzzle flashes and block chunks too, so a change here reaches
  // each of them wherever it doesn't set its own value.
  Look l;
  l.color = c;
  l.lifetime = {0.15f, 0.35f};
  l.speed = {4, 8};
  l.size = {0.04f, 0.08f};
  l.sizeOverLife = {1, 0.3f};
  l.gravity = 1;
  l.burst = 14;
  l.duration = 0.4f;
  l.shape = ParticleShape::Cone;
  l.angle = 35;
  l.glow = true;
  return l;
}

Look BloodBurst(bool directed) {
  Look l;
  l.color = ColorFromHex(0x7A0A0E);
  l.fadeTo = 0.6f;
  l.lifetime = {0.4f, 0.8f};
  l.speed = {2, 5};
  l.size = {0.08f, 0.18f};
  l.gravity = 1.5f;
  l.burst = 24;
  l.duration = 0.8f;
  // A directed burst sprays as a cone along the emitter's axis; the other flies out in all
  // directions.
  l.shape = directed ? ParticleShape::Cone : ParticleShape::Sphere;
  l.angle = 30;
  return l;
}

Look BloodSplat() {
  Look l;
  l.color = ColorFromHex(0x5E070B);
  l.fadeTo = 0.8f;
  l.lifetime = {1.5f, 2.5f};
  l.speed = {0.5f, 1.5f};
  l.size = {0.15f, 0.3f};
  l.gravity = 2.5f;
  l.burst = 8;
  // As long as the longest lifetime, so the system doesn't count as finished while drops are still
  // visible.
  l.duration = 2.5f;
  return l;
}

Look Smoke() {
  Look l;
  l.color = ColorFromHex(0x5A5A5A, 0.7f);
  l.lifetime = {1.5f, 2.5f};
  l.speed = {0.5f, 1.5f};
  l.size = {0.6f, 1.2f};
  l.sizeOverLife = {1, 2.5f};
  // Negative gravity makes the smoke rise.
  l.gravity = -0.15f;
  l.burst = 12;
  l.duration = 2.5f;
  l.radius = 0.3f;
  return l;
}

Look Flash() {
  Look l;
  l.color = ColorFromHex(0xFFF4C2);
  l.lifetime = {0.12f, 0.12f};
  l.speed = {0, 0};
  l.size = {2.5f, 2.5f};
  l.sizeOverLife = {0.6f, 1.4f};
  // Scaled like any burst, so larger explosions stack flashes: scale 1.2 still gives 1, 1.5 gives
  // 2 and 2.5 gives 3.
  l.burst = 1;
  l.glow = true;
  l.world = false;
  return l;
}

Look Fireball() {
  Look l;
  l.color = ColorFromHex(0xFF8A1F);
  l.lifetime = {0.3f, 0.6f};
  l.speed = {1.5f, 4};
  l.size = {0.4f, 0.9f};
  l.sizeOverLife = {1, 1.8f};
  l.burst = 24;
  l.glow = true;
  return l;
}

// Either a narrow jet for weapons or a slow flame that rises from a small area. Both loop without
// a burst, so anything that wants a single puff must also change burst and rate, as fireHit does.
Look Fire(bool stream) {
  Look l;
  l.color = ColorFromHex(0xFFA234);
  l.looping = true;
  l.duration = 1;
  l.burst = 0;
  l.glow = true;
  if (stream) {
    l.shape = ParticleShape::Cone;
    l.angle = 12;
    l.speed = {6, 9};
    l.lifetime = {0.4f, 0.6f};
    l.size = {0.15f, 0.35f};
    l.sizeOverLife = {0.6f, 2};
    l.rate = 60;
  } else {
    l.radius = 0.15f;
    l.speed = {0.3f, 0.8f};
    l.gravity = -1;
    l.lifetime = {0.4f, 0.8f};
    l.size = {0.15f, 0.35f};
    l.sizeOverLife = {1, 0.4f};
    l.rate = 50;
  }
  return l;
}

Look Embers() {
  // Starts from sparks to keep their size, shrinking and additive glow, then turns the single
  // falling burst into a slow upward drift.
  Look l = Sparks(ColorFromHex(0xFFD166));
  l.looping = true;
  l.duration = 1;
  l.burst = 0;
  l.rate = 8;
  l.gravity = -0.4f;
  l.speed = {0.5f, 1.5f};
  l.lifetime = {0.6f, 1.0f};
  l.shape = ParticleShape::Sphere;
  return l;
}

Look Frost(bool looping, bool stream) {
  Look l;
  l.color = ColorFromHex(0xBFE6FF, 0.6f);
  l.lifetime = {0.6f, 1.0f};
  l.speed = {0.5f, 1.5f};
  l.size = {0.2f, 0.5f};
  l.sizeOverLife = {1, 2};
  // A looping look emits by rate and a single puff by burst, never both in these two lines.
  l.burst = looping ? 0 : 16;
  l.rate = looping ? 25 : 0;
  l.looping = looping;
  l.duration = 1;
  if (stream) {
    l.shape = ParticleShape::Cone;
    l.angle = 15;
    l.speed = {6, 8};
    l.lifetime = {0.4f, 0.6f};
    // Set whatever looping says, so a stream is meant to be asked for with looping on, as the wind
    // does.
    l.rate = 50;
  }
  return l;
}

Look Glow(Color c) {
  Look l;
  l.color = c;
  l.looping = true;
  l.duration = 1;
  l.burst = 0;
  l.rate = 30;
  l.speed = {0.2f, 0.5f};
  l.lifetime = {0.15f, 0.3f};
  l.size = {0.2f, 0.4f};
  l.sizeOverLife = {1, 0.2f};
  l.glow = true;
  // Local particles keep the glow attached to its emitter, such as the moving end of a beam.
  l.world = false;
  return l;
}

// --- Templates ------------------------------------------------------------------------------

using Build = std::function<SceneObject*(Transform*)>;

// Called while an effect is being built, not when it is registered, so the clips need to be in the
// registry by the time the closure runs.
std::shared_ptr<engine::AudioClip> FindClip(const char* key) {
  return engine::AssetRegistry::Current().Load<engine::AudioClip>(key);
}

// Used by explosions and beams; the other effects get no audio components.
void AddSound(SceneObject* o) {
  o->AddComponent<engine::AudioSource>()->playOnAwake = false;
  o->AddComponent<SoundHandler>();
}

Build Particles(EffectName name, Look look, float scale, const Materials& m) {
  // Captures by value because the looks are locals of Templates and are gone by the time this
  // runs.
  return [name, look, scale, m](Transform* parent) {
    auto* o = SceneObject::Create(ToString(name), parent);
    auto* e = o->AddComponent<Effecter>();
    e->par = AddSystem(o, look, m, scale);
    return o;
  };
}

// Smoke lingers longest, so it carries the effect and says when the instance is free.
Build Explosion(EffectName name, float scale, const Materials& m) {
  return [name, scale, m](Transform* parent) {
    auto* o = SceneObject::Create(ToString(name), parent);
    auto* e = o->AddComponent<EffecterV2>();
    // The smoke sits on the root while the other layers sit on children, and all of them take the
    // same scale.
    e->par = AddSystem(o, Smoke(), m, scale);
    AddSystem(Child("Flash", o), Flash(), m, scale);
    AddSystem(Child("Fireball", o), Fireball(), m, scale);
    Look debris = Sparks(ColorFromHex(0xFFC857));
    // Twice the usual spark gravity, and a sphere instead of a cone, so the debris flies out all
    // round and drops quickly.
    debris.gravity = 2;
    debris.shape = ParticleShape::Sphere;
    AddSystem(Child("Debris", o), debris, m, scale);
    AddSound(o);
    if (auto clip = FindClip("Audio/explosion")) e->clips = {clip};
    return o;
  };
}

// A stream that blows along the effect's +x, the way a gun's shoot point faces: the cone (which
// opens along +z) sits on a child turned a quarter round.
Build Stream(EffectName name, Look look, Look core, const Materials& m) {
  return [name, look, core, m](Transform* parent) {
    auto* o = SceneObject::Create(ToString(name), parent);
    auto* e = o->AddComponent<Effecter>();
    SceneObject* nozzle = Child("Nozzle", o);
    nozzle->transform().SetLocalEulerAngles({0, 90, 0});
    // par points at the nozzle's system, not at one on the root, because the root itself is not
    // turned.
    e->par = AddSystem(nozzle, look, m);
    // Placed under the nozzle so that it shares the quarter turn and blows the same way.
    AddSystem(Child("Core", nozzle), core, m);
    return o;
  };
}

Build Burning(EffectName name, const Materials& m) {
  return [name, m](Transform* parent) {
    auto* o = SceneObject::Create(ToString(name), parent);
    auto* e = o->AddComponent<Effecter>();
    // The flames are the effect's main system; the embers are an extra layer on a child.
    e->par = AddSystem(o, Fire(false), m);
    AddSystem(Child("Embers", o), Embers(), m);
    return o;
  };
}

Build Beam(EffectName name, Color color, float width, const Materials& m) {
  return [name, color, width, m](Transform* parent) {
    auto* o = SceneObject::Create(ToString(name), parent);
    auto* e = o->AddComponent<EffecterLaser>();
    auto* line = o->AddComponent<engine::LineRenderer>();
    // One point for each end of the beam. With useWorldSpace on, they are world positions, so
    // moving this object doesn't move the line by itself.
    line->SetPositionCount(2);
    line->SetWidth(width);
    line->startColor = color;
    // The far end has 80 percent of the near end's alpha.
    line->endColor = Color(color.r, color.g, color.b, 0.8f * color.a);
    line->useWorldSpace = true;
    e->Laser = line;
    SceneObject* hit = Child("Hit", o);
    e->hitEffect = hit;
    // Scales the glow with the beam, taking a width of 0.08 as 1. A width of 0.35 gives 4.375, so
    // the glow's rate of 30 becomes about 131.
    e->par = AddSystem(hit, Glow(color), m, width / 0.08f);
    e->hitOffset = 0.05f;
    e->MaxLength = 20;
    AddSound(o);
    e->clip = FindClip("Audio/laser");
    return o;
  };
}

// Creates the shared materials once, derives the looks and fills the table. Nothing is added to a
// scene here; that happens when a closure runs.
std::vector<Build> Templates() {
  Materials m;
  m.glow = engine::Material::Create("Particles");
  m.glow->name = "EffectGlow";
  m.glow->SetFloat("_SrcBlend", static_cast<float>(engine::BlendFactor::SrcAlpha));
  // With SrcAlpha and One the particle is added to what is behind it, so overlapping particles
  // only get brighter. The soft material keeps the blend it was created with.
  m.glow->SetFloat("_DstBlend", static_cast<float>(engine::BlendFactor::One));
  m.soft = engine::Material::Create("Particles");
  m.soft->name = "EffectSoft";

  const Color spark = ColorFromHex(0xFFF1A8);
  const Color red = ColorFromHex(0xFF3B3B);
  const Color blue = ColorFromHex(0x59B8FF);
  const Color plasma = ColorFromHex(0xB26BFF);
  const Color orange = ColorFromHex(0xFF9F43);

  Look muzzle = Sparks(spark);
  muzzle.speed = {2, 4};
  muzzle.lifetime = {0.06f, 0.12f};
  muzzle.angle = 15;
  muzzle.gravity = 0;
  // The flash stays on the muzzle while the gun moves.
  muzzle.world = false;
  // Copies the finished muzzle look and changes only the colour, so it has to follow the settings
  // above.
  auto muzzleOf = [&](Color c) {
    Look l = muzzle;
    l.color = c;
    return l;
  };
  Look puff = Smoke();
  puff.burst = 6;
  puff.lifetime = {0.8f, 1.4f};
  puff.size = {0.2f, 0.4f};
  Look chunks = Sparks(ColorFromHex(0xB0B0B0));
  // Solid rubble shouldn't brighten the background, so this one leaves the additive material.
  chunks.glow = false;
  chunks.size = {0.08f, 0.16f};
  chunks.gravity = 2.5f;
  chunks.shape = ParticleShape::Sphere;
  chunks.lifetime = {0.5f, 0.9f};
  chunks.duration = 0.9f;
  Look fireHit = Fire(false);
  fireHit.looping = false;
  // Fire has no burst of its own; without this and the zero rate below it, the hit would either
  // show nothing or keep emitting.
  fireHit.burst = 12;
  fireHit.rate = 0;
  fireHit.speed = {1, 3};
  Look charge = Glow(plasma);
  // Unlike the plain glow, particles stay where they were born and trail behind a moving emitter.
  charge.world = true;
  charge.size = {0.3f, 0.6f};
  charge.rate = 40;

  using N = EffectName;
  // One slot per effect name, with the enum value as the index. A name without a set call below
  // keeps an empty function, which throws if it is called, so a new effect needs an entry here.
  std::vector<Build> t(kEffectNameCount);
  auto set = [&](N n, Build b) { t[static_cast<size_t>(n)] = std::move(b); };
  set(N::GunMuzzle, Particles(N::GunMuzzle, muzzle, 1, m));
  set(N::GunBulletExplode, Particles(N::GunBulletExplode, Sparks(spark), 0.7f, m));
  set(N::BazokaMuzzle, Particles(N::BazokaMuzzle, puff, 1, m));
  set(N::BazokeBulletExplode, Explosion(N::BazokeBulletExplode, 1, m));
  set(N::GrenadeExplode, Explosion(N::GrenadeExplode, 1, m));
  set(N::MineExplode, Explosion(N::MineExplode, 1, m));
  set(N::TimeBombExplode, Explosion(N::TimeBombExplode, 1.2f, m));
  set(N::TNTExplode, Explosion(N::TNTExplode, 1.5f, m));
  set(N::BloodDirect, Particles(N::BloodDirect, BloodBurst(true), 1, m));
  set(N::BloodExplode, Particles(N::BloodExplode, BloodBurst(false), 1.6f, m));
  set(N::MeleeImpact, Particles(N::MeleeImpact, Sparks(spark), 1, m));
  set(N::LaserMuzzle, Particles(N::LaserMuzzle, muzzleOf(red), 1, m));
  set(N::LaserImpact, Particles(N::LaserImpact, Sparks(red), 0.8f, m));
  // The flame reaches about two metres, as far as the flame thrower burns; a white-hot core at
  // the nozzle under the orange tongue.
  Look flame = Fire(true);
  // Speed times lifetime gives the reach: from 4.5 * 0.28 = 1.26 to 6.5 * 0.42 = 2.73 metres,
  // about 1.9 for middle values. Change the two together.
  flame.speed = {4.5f, 6.5f};
  flame.lifetime = {0.28f, 0.42f};
  flame.size = {0.2f, 0.36f};
  flame.sizeOverLife = {0.6f, 2.4f};
  flame.fadeTo = 0.25f;
  // Blended rather than added, so the tongue stays orange over a green or sky-blue stage.
  flame.color = ColorFromHex(0xFF6A1F, 0.85f);
  flame.glow = false;
  flame.rate = 140;
  flame.gravity = -0.6f;
  // Copied after all the flame's settings, so the core inherits its looping, cone, fade and upward
  // pull unless it is overridden below.
  Look flameCore = flame;
  flameCore.color = ColorFromHex(0xFFD166);
  flameCore.glow = true;
  flameCore.speed = {3, 4};
  // Reaches only 0.3 to 0.72 metres, which keeps the bright part near the nozzle.
  flameCore.lifetime = {0.1f, 0.18f};
  flameCore.size = {0.14f, 0.22f};
  flameCore.sizeOverLife = {1, 1.6f};
  flameCore.rate = 80;
  flameCore.angle = 6;
  // Wind: pale streaks and a soft swirl of mist, fast and short-lived.
  Look gust;
  gust.color = ColorFromHex(0xF2FFF4, 0.55f);
  gust.looping = true;
  gust.duration = 1;
  gust.burst = 0;
  gust.rate = 45;
  gust.shape = ParticleShape::Cone;
  gust.angle = 14;
  gust.speed = {8, 11};
  // Together with the speed this carries the streaks about 1.4 to 3.1 metres; the mist's 1.5 to
  // 3.15 matches it, so both layers end at about the same distance.
  gust.lifetime = {0.18f, 0.28f};
  gust.size = {0.05f, 0.09f};
  gust.sizeOverLife = {1, 0.4f};
  // Uses the frost stream for its cone and growth, then replaces its colour, speed, lifetime, size
  // and rate.
  Look gustMist = Frost(true, true);
  gustMist.color = ColorFromHex(0xDDEFE6, 0.35f);
  gustMist.speed = {5, 7};
  gustMist.lifetime = {0.3f, 0.45f};
  gustMist.size = {0.25f, 0.5f};
  gustMist.rate = 30;
  set(N::FlameThrow, Stream(N::FlameThrow, flame, flameCore, m));
  set(N::StormThrow, Stream(N::StormThrow, gust, gustMist, m));
  set(N::FreezeImpact, Particles(N::FreezeImpact, Frost(false, false), 1, m));
  set(N::FreezeMuzzle, Particles(N::FreezeMuzzle, Frost(false, false), 0.5f, m));
  set(N::PlasmaImpact, Particles(N::PlasmaImpact, Sparks(plasma), 1, m));
  set(N::PlasmaMuzzle, Particles(N::PlasmaMuzzle, muzzleOf(plasma), 1, m));
  set(N::LaserEffect, Beam(N::LaserEffect, red, 0.08f, m));
  set(N::SaberBlueHit, Particles(N::SaberBlueHit, Sparks(blue), 1, m));
  set(N::SaberRedHit, Particles(N::SaberRedHit, Sparks(red), 1, m));
  set(N::FlameThrowHit, Particles(N::FlameThrowHit, fireHit, 1, m));
  set(N::FrostHit, Particles(N::FrostHit, Frost(false, false), 1, m));
  set(N::FrostHitBig, Particles(N::FrostHitBig, Frost(false, false), 2, m));
  set(N::SteelwightShootMuzzle, Particles(N::SteelwightShootMuzzle, muzzleOf(orange), 1.5f, m));
  set(N::SteelwightShootHit, Particles(N::SteelwightShootHit, Sparks(orange), 1.5f, m));
  set(N::BurnSelf, Burning(N::BurnSelf, m));
  set(N::FreezeSelf, Particles(N::FreezeSelf, Frost(true, false), 0.6f, m));
  set(N::MorvathBeamCharge, Particles(N::MorvathBeamCharge, charge, 1, m));
  set(N::MorvathBeam, Beam(N::MorvathBeam, plasma, 0.35f, m));
  set(N::BodyPartDestroy, Particles(N::BodyPartDestroy, BloodBurst(false), 2, m));
  set(N::BlockDestroy, Particles(N::BlockDestroy, chunks, 1.4f, m));
  set(N::BloodDecalEffect, Particles(N::BloodDecalEffect, BloodSplat(), 1, m));
  set(N::BloodDecalEffectBig, Particles(N::BloodDecalEffectBig, BloodSplat(), 1.8f, m));
  set(N::B52Explode, Explosion(N::B52Explode, 2.5f, m));
  return t;
}

}  // namespace

// Registration and lookup both build their keys here, so the two can't drift apart.
std::string EffectTemplateKey(EffectName name) { return std::string("Effects/") + ToString(name); }

void RegisterEffects() {
  auto& assets = engine::AssetRegistry::Current();
  // A local table, so each closure can be moved out of it into the registry.
  std::vector<Build> templates = Templates();
  for (int k = 0; k < kEffectNameCount; ++k)
    assets.RegisterPrefab(EffectTemplateKey(static_cast<EffectName>(k)), std::move(templates[static_cast<size_t>(k)]),
                          {"Effects"});
}

// Gives the pool a prefab for every effect name the registry knows, replacing an entry already
// there.
void FillEffectTemplates(EffectPooling& pool) {
  auto& assets = engine::AssetRegistry::Current();
  for (int k = 0; k < kEffectNameCount; ++k) {
    auto name = static_cast<EffectName>(k);
    engine::Prefab p = assets.GetPrefab(EffectTemplateKey(name));
    // A name without a registered prefab is skipped, and the pool's entry for it stays as it was.
    if (p) pool.temps[name] = p;
  }
}

}  // namespace content
