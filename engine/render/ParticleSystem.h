#pragma once
// CPU particles drawn as camera-facing billboards. Play restarts; Stop ends emission and lets
// live particles finish; isPlaying holds from Play until emission has stopped and the last
// particle died. Deactivating the object stops and clears it. Ranges are (min, max).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

class Material;
struct ParticleInstance;

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape { Sphere, Cone };  // cones open along the object's +z

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 10;
};

struct Particle {
  Vec3 position{0};  // in the simulation space
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color{1};
};

class ParticleSystem : public Component {
 public:
  float duration = 1.0f;
  bool looping = true;
  bool playOnAwake = true;
  Vec2 startLifetime{1, 1};
  Vec2 startSpeed{2, 2};
  Vec2 startSize{0.2f, 0.2f};
  Color startColor{1};
  float gravityModifier = 0;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  int maxParticles = 1000;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;    // degrees, cone half-angle
  float shapeRadius = 0;    // emission from a disc or ball of this radius
  Vec2 sizeOverLifetime{1, 1};          // multiplier at birth, at death
  Color colorOverLifetimeStart{1};      // multiplier at birth
  Color colorOverLifetimeEnd{1};        // multiplier at death
  std::shared_ptr<Material> material;   // null: the default particle material

  void Play();
  void Stop();
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }

  // Advances by dt seconds: ages and moves particles, then emits.
  void Simulate(float dt);
  // One world-space billboard per live particle.
  void AppendInstances(std::vector<ParticleInstance>& out) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EmitOne();
  float Range(const Vec2& r) { return Math::LerpUnclamped(r.x, r.y, rng_.NextFloat()); }
  float ScaleFactor() const;
  std::vector<Particle> particles_;
  RandomState rng_;
  float time_ = 0;
  float emitCarry_ = 0;
  size_t nextBurst_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace engine
