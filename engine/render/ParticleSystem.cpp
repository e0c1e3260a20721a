/*
 * Ages, moves and emits particles on the CPU, then turns them into billboard instances. Enabling
 * registers the component with the RenderSystem, which calls Simulate once per rendered frame and
 * AppendInstances for each camera whose mask includes it. Emission runs in cycles of duration
 * seconds, with emitCarry_ and nextBurst_ holding the progress between steps. After emission ends,
 * playing_ stays set until the last particle is gone.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
constexpr float kGravity = -9.81f;
}

void ParticleSystem::Awake() { rng_.Seed(0x9e3779b97f4a7c15ull ^ InstanceId()); }

void ParticleSystem::Play() {
  particles_.clear();
  time_ = 0;
  emitCarry_ = 0;
  nextBurst_ = 0;
  playing_ = true;
  emitting_ = true;
  // Simulate walks the bursts with a single index, so they must be in time order; bursts edited
  // while playing are not sorted again until the next Play.
  std::sort(bursts.begin(), bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() {
  emitting_ = false;
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
  if (!emitting_) playing_ = false;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::ScaleFactor() const {
  // A billboard has one size, so the largest axis counts: a scale of (1, -3, 2) gives 3.
  Vec3 s = glm::abs(transform().lossyScale());
  return std::max(s.x, std::max(s.y, s.z));
}

void ParticleSystem::EmitOne() {
  // At the cap the particle is dropped, not postponed: Simulate has already taken it off
  // emitCarry_.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Vec3 dir;
  Vec3 offset(0);
  if (shape == ParticleShape::Sphere) {
    // Uniform direction from two uniform numbers.
    float z = rng_.NextFloat() * 2.0f - 1.0f, a = rng_.NextFloat() * 2.0f * Math::kPi;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    dir = Vec3(r * std::cos(a), r * std::sin(a), z);
    // The cube root spreads starting points evenly through the ball: a draw of 0.125 gives half
    // the radius, which encloses an eighth of the volume.
    offset = dir * (shapeRadius * std::cbrt(rng_.NextFloat()));
  } else {
    float half = Math::Clamp(shapeAngle, 0.0f, 90.0f) * Math::kDeg2Rad;
    // Picking the cosine evenly, not the angle, spreads directions evenly over the cone's cap
    // instead of crowding its axis.
    float cosT = Math::LerpUnclamped(1.0f, std::cos(half), rng_.NextFloat());
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float a = rng_.NextFloat() * 2.0f * Math::kPi;
    dir = Vec3(sinT * std::cos(a), sinT * std::sin(a), cosT);
    float rr = shapeRadius * std::sqrt(rng_.NextFloat());
    offset = Vec3(rr * std::cos(a), rr * std::sin(a), 0);
  }
  Particle p;
  p.velocity = dir * Range(startSpeed);
  p.position = offset;
  // The floor keeps AppendInstances from dividing by zero.
  p.lifetime = std::max(1e-3f, Range(startLifetime));
  p.size = Range(startSize);
  p.color = startColor;
  // World particles take the object's transform once, at birth, and then ignore its movement;
  // local ones get it in AppendInstances.
  if (simulationSpace == ParticleSimulationSpace::World) {
    p.position = transform().TransformPoint(offset);
    p.velocity = transform().TransformVector(p.velocity);
    p.size *= ScaleFactor();
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (!playing_) return;
  dt = std::max(0.0f, dt);
  Vec3 g(0, kGravity * gravityModifier, 0);
  if (simulationSpace == ParticleSimulationSpace::Local) g = transform().InverseTransformDirection(g);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  // Dead particles go before emission, which frees room under maxParticles for this step's births.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (emitting_) {
    float before = time_;
    time_ += dt;
    float span = std::max(duration, 1e-3f);
    // A step far longer than a cycle emits as if only the last few cycles had passed.
    constexpr float kMaxCycles = 4;
    if (time_ - before > span * kMaxCycles) time_ = before + span * kMaxCycles;
    // Emission over each cycle this step covers (a long step may wrap more than once).
    while (true) {
      float end = std::min(time_, span);
      // Fractions carry over: at rate 10 and steps of 0.016 s each step adds 0.16, so the seventh
      // reaches 1.12, emits one and keeps 0.12.
      emitCarry_ += rateOverTime * std::max(0.0f, end - before);
      int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end) Emit(bursts[nextBurst_++].count);
      if (time_ < span) break;
      if (!looping) {
        emitting_ = false;
        time_ = span;
        break;
      }
      // Moves the remainder into a new cycle: with a span of 1, time 2.3 becomes 1.3, then 0.3,
      // and the bursts start over each time.
      time_ -= span;
      before = 0;
      nextBurst_ = 0;
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::AppendInstances(std::vector<ParticleInstance>& out) const {
  bool local = simulationSpace == ParticleSimulationSpace::Local;
  const Mat4& m = transform().localToWorldMatrix();
  float scale = local ? ScaleFactor() : 1.0f;
  for (const auto& p : particles_) {
    float t = p.age / p.lifetime;
    float size = p.size * scale * Math::LerpUnclamped(sizeOverLifetime.x, sizeOverLifetime.y, t);
    Color c = p.color * glm::mix(colorOverLifetimeStart, colorOverLifetimeEnd, t);
    Vec3 w = local ? Vec3(m * Vec4(p.position, 1.0f)) : p.position;
    out.push_back(ParticleInstance{Vec4(w, size), c});
  }
}

void ParticleSystem::OnEnable() {
  Runtime::Current().GetSystem<RenderSystem>().Add(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  Clear();
  Runtime::Current().GetSystem<RenderSystem>().Remove(this);
}

}  // namespace engine
