// Piles of ragdoll-shaped bodies (11 capsules, 10 six-axis joints each) falling on a ground box,
// stepped 300 times: (a) raw Bullet built by hand, (b) the same bodies through the engine's
// components with contact tracking and a callback component on every body. Prints both, the
// ratio (b)/(a) per pile size, steps per second and the process's peak memory.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

// Simulates the same ragdoll pile twice, once on a Bullet world assembled by hand and once through
// the engine's components, to show what the engine adds in time. Both builders read kParts and
// Origin, so a change to either moves both piles together. Each timed run builds its scene with
// the clock paused, steps it, hashes the final body states while they are still alive, then tears
// it down with the clock paused again. The reporter collects the fastest time and the hash per
// family and size, and main joins the two families into ratios once all benchmarks have run.
constexpr int kSteps = 300;
constexpr float kDeg = 3.14159265f / 180.0f;

struct Part {
  const char* name;
  float x, y;     // centre, relative to the ragdoll's feet
  // The height is the full length with both round caps, so it must be at least twice the radius.
  float radius, height;
  // 0 lays the capsule along x, 1 stands it along y.
  int direction;  // capsule axis
  float mass;
  // Index into kParts. A parent must come before its children, because both builders look it up in
  // made[] while still filling that array.
  int parent;     // -1: the root
  // Measured from the feet like x and y, not from the part's centre; the builders subtract the
  // centre themselves.
  float jx, jy;   // joint point
};

// A 72 kg person, standing.
const Part kParts[11] = {
    {"Pelvis", 0, 1.0f, 0.15f, 0.5f, 0, 12, -1, 0, 0},
    {"Chest", 0, 1.35f, 0.15f, 0.45f, 1, 20, 0, 0, 1.13f},
    {"Head", 0, 1.72f, 0.11f, 0.26f, 1, 6, 1, 0, 1.6f},
    {"UpperArmL", -0.33f, 1.48f, 0.06f, 0.34f, 0, 3, 1, -0.17f, 1.48f},
    {"LowerArmL", -0.66f, 1.48f, 0.05f, 0.32f, 0, 2, 3, -0.5f, 1.48f},
    {"UpperArmR", 0.33f, 1.48f, 0.06f, 0.34f, 0, 3, 1, 0.17f, 1.48f},
    {"LowerArmR", 0.66f, 1.48f, 0.05f, 0.32f, 0, 2, 5, 0.5f, 1.48f},
    {"ThighL", -0.1f, 0.7f, 0.08f, 0.46f, 1, 8, 0, -0.1f, 0.93f},
    {"ShinL", -0.1f, 0.25f, 0.06f, 0.44f, 1, 4, 7, -0.1f, 0.47f},
    {"ThighR", 0.1f, 0.7f, 0.08f, 0.46f, 1, 8, 0, 0.1f, 0.93f},
    {"ShinR", 0.1f, 0.25f, 0.06f, 0.44f, 1, 4, 9, 0.1f, 0.47f},
};

// Where ragdoll i starts: columns of a 4 x 4 grid, one above the other, so they pile up.
btVector3 Origin(int i) {
  // For i = 21 this gives column 5 and level 1, so the origin is (0.9, 2.2, 0.7). The division
  // column / 4 must stay an integer one to pick the row.
  int column = i % 16, level = i / 16;
  return btVector3(float(column % 4) * 0.9f, 0.2f + float(level) * 2.0f, float(column / 4) * 0.7f);
}

// Bullet's damping for the engine's default angular drag of 0.05, computed the engine's way.
float AngularDamping() {
  // The engine's drag scales velocity by 1 / 1.001 each step, while Bullet's damping d scales it
  // by (1 - d)^dt. Raising the step factor to the 50 steps of a second gives d of about 0.0488,
  // which Bullet turns back into the same factor per step.
  float perStep = 1.0f / (1.0f + 0.05f * 0.02f);
  return 1.0f - std::pow(perStep, 1.0f / 0.02f);
}

// --- (a) raw Bullet --------------------------------------------------------------------------

struct RawWorld {
  // Declaration order matters: the world keeps pointers to the four objects above it, so they must
  // be built before it and destroyed after it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Declared before the bodies so that the shapes outlive the bodies pointing at them.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;
  // A plain btCollisionObject is static by default, so the floor needs no mass.
  btCollisionObject floor;

  explicit RawWorld(int ragdolls) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet takes half extents: this is the 60 x 1 x 60 box of BuildEngineScene, and centring it
    // at y = -0.5 puts its top at 0.
    auto ground = std::make_unique<btBoxShape>(btVector3(30, 0.5f, 30));
    floor.setCollisionShape(ground.get());
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    floor.setFriction(0.6f);
    world.addCollisionObject(&floor);
    shapes.push_back(std::move(ground));
    for (int r = 0; r < ragdolls; ++r) {
      btVector3 o = Origin(r);
      btRigidBody* made[11];
      for (int p = 0; p < 11; ++p) {
        const Part& part = kParts[p];
        // Bullet's capsule height leaves out the caps. The pelvis is 0.5 long with radius 0.15, so
        // its cylinder is 0.2.
        float cyl = part.height - 2 * part.radius;
        std::unique_ptr<btCollisionShape> shape;
        if (part.direction == 0)
          shape = std::make_unique<btCapsuleShapeX>(part.radius, cyl);
        else
          shape = std::make_unique<btCapsuleShape>(part.radius, cyl);
        btVector3 inertia;
        shape->calculateLocalInertia(part.mass, inertia);
        // With no motion state, the body takes its starting pose from m_startWorldTransform, set
        // on the next line.
        btRigidBody::btRigidBodyConstructionInfo ci(part.mass, nullptr, shape.get(), inertia);
        ci.m_startWorldTransform.setOrigin(o + btVector3(part.x, part.y, 0));
        auto body = std::make_unique<btRigidBody>(ci);
        body->setFriction(0.6f);
        body->setDamping(0, AngularDamping());
        world.addRigidBody(body.get());
        made[p] = body.get();
        if (part.parent >= 0) {
          const Part& parent = kParts[part.parent];
          // The joint point in the world, then in each body: the engine's arithmetic, so that
          // both runs simulate the very same pile.
          btVector3 centre = o + btVector3(part.x, part.y, 0);
          btVector3 j = centre + btVector3(part.jx - part.x, part.jy - part.y, 0);
          // Every body starts unrotated, so a plain difference of world points is already an
          // offset in body space. The left shin's joint lies 0.22 above the shin's centre and 0.23
          // below the thigh's.
          btTransform inParent(btMatrix3x3::getIdentity(), j - (o + btVector3(parent.x, parent.y, 0)));
          btTransform inChild(btMatrix3x3::getIdentity(), j - centre);
          auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*made[part.parent], *body, inParent, inChild, RO_XYZ);
          // Equal lower and upper limits lock an axis, so the two joint points are held together.
          c->setLinearLowerLimit(btVector3(0, 0, 0));
          c->setLinearUpperLimit(btVector3(0, 0, 0));
          // Axes 3 to 5 are the rotations about x, y and z, and their limits are in radians.
          c->setLimit(3, -30 * kDeg, 30 * kDeg);
          c->setLimit(4, -20 * kDeg, 20 * kDeg);
          c->setLimit(5, -20 * kDeg, 20 * kDeg);
          // The flag turns off collisions between the two linked bodies, whose capsules may
          // overlap at the joint. Other parts of the same ragdoll still collide.
          world.addConstraint(c.get(), true);
          joints.push_back(std::move(c));
        }
        // Moving the owners into the vectors leaves the objects where they are, so the raw
        // pointers held by the world, the bodies and made[] stay valid.
        shapes.push_back(std::move(shape));
        bodies.push_back(std::move(body));
      }
    }
  }
  // Joints go first because removing one also unregisters it from its two bodies. Everything must
  // leave the world here, since the members declared after it are destroyed before it.
  ~RawWorld() {
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
  }
};

// --- (b) through the engine ------------------------------------------------------------------

class ContactCounter : public engine::Component {
 public:
  // Sum of contact points over Enter and Stay, plus one for each Exit.
  long long heard = 0;
  void OnCollisionEnter(const engine::Collision& c) override { heard += c.contactCount(); }
  void OnCollisionStay(const engine::Collision& c) override { heard += c.contactCount(); }
  void OnCollisionExit(const engine::Collision&) override { ++heard; }
};

// Needs a live Runtime, which Engine creates just before the call. Bodies are made in the same
// ragdoll and part order as in RawWorld, which the comparison of end states depends on.
void BuildEngineScene(int ragdolls) {
  using namespace engine;
  SceneObject* ground = SceneObject::Create("Ground");
  ground->transform().SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->SetSize(Vec3(60, 1, 60));
  for (int r = 0; r < ragdolls; ++r) {
    btVector3 o = Origin(r);
    RigidBody* made[11];
    for (int p = 0; p < 11; ++p) {
      const Part& part = kParts[p];
      SceneObject* obj = SceneObject::Create(part.name);
      Vec3 centre(o.x() + part.x, o.y() + part.y, o.z());
      obj->transform().SetPosition(centre);
      auto* cap = obj->AddComponent<CapsuleCollider>();
      cap->SetRadius(part.radius);
      cap->SetHeight(part.height);
      cap->SetDirection(part.direction);
      auto* rb = obj->AddComponent<RigidBody>();
      rb->SetMass(part.mass);
      obj->AddComponent<ContactCounter>();
      made[p] = rb;
      if (part.parent >= 0) {
        auto* j = obj->AddComponent<ConfigurableJoint>();
        j->SetConnectedBody(made[part.parent]);
        // The anchor is relative to this part's own centre, the same offset RawWorld adds to
        // centre.
        j->SetAnchor(Vec3(part.jx - part.x, part.jy - part.y, 0));
        for (int a = 0; a < 3; ++a) j->SetMotion(a, JointMotion::Locked);
        for (int a = 3; a < 6; ++a) j->SetMotion(a, JointMotion::Limited);
        // Limits are in degrees here. X takes separate low and high bounds, while Y and Z take one
        // value that stands for both sides.
        j->SetLowAngularXLimit({-30});
        j->SetHighAngularXLimit({30});
        j->SetAngularYLimit({20});
        j->SetAngularZLimit({20});
      }
    }
  }
}

// The same digest as PhysicsWorld::StateHash, so the two runs can be seen to simulate alike.
uint64_t Digest(const std::vector<std::unique_ptr<btRigidBody>>& bodies) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float f) {
    uint32_t bits;
    // Hashing the exact bits means that even a last-digit difference in one float changes the
    // digest.
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      h ^= (bits >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  };
  // Each body adds 13 floats: position, rotation, linear and angular velocity. The result depends
  // on the order of the bodies.
  for (auto& b : bodies) {
    const btTransform& t = b->getWorldTransform();
    btQuaternion q = t.getRotation();
    for (int i = 0; i < 3; ++i) mix(t.getOrigin()[i]);
    mix(q.x()), mix(q.y()), mix(q.z()), mix(q.w());
    for (int i = 0; i < 3; ++i) mix(b->getLinearVelocity()[i]);
    for (int i = 0; i < 3; ++i) mix(b->getAngularVelocity()[i]);
  }
  return h;
}

// The peak belongs to the whole process and does not fall, so a later benchmark also reports
// memory reached by earlier ones. Linux gives it in kilobytes.
long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void Raw(benchmark::State& state) {
  int n = int(state.range(0));
  uint64_t digest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<RawWorld>(n);
    state.ResumeTiming();
    // At most one substep, as long as the frame itself, so each call advances exactly one step and
    // the run covers 6 seconds.
    for (int s = 0; s < kSteps; ++s) world->world.stepSimulation(0.02f, 1, 0.02f);
    state.PauseTiming();
    digest = Digest(world->bodies);
    world.reset();
    state.ResumeTiming();
  }
  state.counters["steps/s"] = benchmark::Counter(double(kSteps) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peakRSS_MB"] = double(PeakRssKb()) / 1024.0;
  // A counter is a double and cannot hold every 64-bit value exactly; the remainder fits.
  // Different digests can, rarely, share a remainder.
  state.counters["state"] = double(digest % 1000003u);
}

void Engine(benchmark::State& state) {
  int n = int(state.range(0));
  long long heard = 0;
  uint64_t digest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto rt = std::make_unique<engine::Runtime>(7);
    BuildEngineScene(n);
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) rt->RunFrame(0.02f);
    state.PauseTiming();
    // The counters and the hash must be read before the reset destroys the scene.
    for (auto* c : rt->FindObjectsOfType<ContactCounter>()) heard += c->heard;
    digest = rt->GetSystem<engine::PhysicsWorld>().StateHash();
    rt.reset();
    state.ResumeTiming();
  }
  state.counters["steps/s"] = benchmark::Counter(double(kSteps) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["callbacks/step"] = double(heard) / double(kSteps * state.iterations());
  state.counters["peakRSS_MB"] = double(PeakRssKb()) / 1024.0;
  state.counters["state"] = double(digest % 1000003u);
}

// The list must not be empty, as the result of min_element is dereferenced unchecked.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Other work shares this machine: each size is run several times and the fastest run counts.
// The first run pays for a cold machine and is not compared.
void Sizes(benchmark::internal::Benchmark* b, bool warmUp) {
  // One iteration is already a whole 300-step run. The library computes statistics only from two
  // repetitions up, so the warm-up yields no "min" entry.
  b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(warmUp ? 1 : 7)->ComputeStatistics("min", Fastest);
}
// Registered first so that it runs first; its own name keeps it out of the Raw results.
BENCHMARK(Raw)->Name("WarmUp")->Arg(10)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, true); });
BENCHMARK(Raw)->Arg(10)->Arg(30)->Arg(100)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, false); });
BENCHMARK(Engine)->Arg(10)->Arg(30)->Arg(100)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, false); });

// Keeps each run's time so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;  // fastest CPU seconds per 300 steps
  std::map<std::string, double> states;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // Keyed by the family and size, e.g. "Raw/30".
      std::string name = r.run_name.function_name + "/" + r.run_name.args;
      // The adjusted time comes in the benchmark's unit, milliseconds, hence the division.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min") seconds[name] = r.GetAdjustedCPUTime() / 1e3;
      auto st = r.counters.find("state");
      // Taken from real runs only, not from statistics over them; the last repetition overwrites
      // the earlier ones.
      if (r.run_type == Run::RT_Iteration && st != r.counters.end()) states[name] = st->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-6s %12s %12s %8s %14s %14s  %s\n", "N", "raw ms/300", "engine ms/300", "ratio", "raw steps/s",
              "engine steps/s", "same end state");
  for (int n : {10, 30, 100}) {
    // Built with snprintf: GCC 12 at -O3 warns falsely on string concatenation here.
    char rawName[64], engName[64];
    std::snprintf(rawName, sizeof rawName, "Raw/%d", n);
    std::snprintf(engName, sizeof engName, "Engine/%d", n);
    auto raw = reporter.seconds.find(rawName);
    auto eng = reporter.seconds.find(engName);
    // A benchmark filter can leave out either side, and then the row is skipped.
    if (raw == reporter.seconds.end() || eng == reporter.seconds.end()) continue;
    bool same = reporter.states[rawName] == reporter.states[engName];
    // With raw at 0.4 s and the engine at 0.5 s, the ratio is 1.25 and the rates are 750 and 600
    // steps per second.
    std::printf("%-6d %12.1f %12.1f %8.3f %14.0f %14.0f  %s\n", n, raw->second * 1e3, eng->second * 1e3,
                eng->second / raw->second, kSteps / raw->second, kSteps / eng->second, same ? "yes" : "no");
  }
  // The target is only printed beside the results; the exit code does not depend on it.
  std::printf("target: ratio <= 1.25 at N = 30 and 100\npeak memory: %.1f MB\n", double(PeakRssKb()) / 1024.0);
  benchmark::Shutdown();
  return 0;
}
