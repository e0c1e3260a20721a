// A heap of 20 corpses: what a step costs while they are awake against once they have come to
// rest and sleep. Both are measured on the same heap at rest, the awake case woken before each
// step. Prints both, their ratio and the share of bodies asleep.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "content/art/HumanoidRagdoll.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/Puppet.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame
constexpr int kCorpses = 20;

struct Heap {
  std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(7);
  std::vector<content::HumanoidRig> rigs;

  Heap() {
    auto* ground = SceneObject::Create("Ground");
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 40});
    ground->transform().SetPosition({0, -0.5f, 0});
    // Four columns of five, each corpse dropped from above the last onto the ones below.
    for (int i = 0; i < kCorpses; ++i) {
      Vec3 at(0.5f * static_cast<float>(i % 4), 2.0f * static_cast<float>(i / 4), 0.2f * static_cast<float>(i % 3));
      rigs.push_back(content::HumanoidRagdoll::Build(nullptr, at));
    }
    runtime->RunFrame(kStep);
    for (auto& r : rigs) {
      r.puppet->MoveToTarget();
      r.puppet->SetState(PuppetState::Dead);
    }
    for (int f = 0; f < 1500; ++f) runtime->RunFrame(kStep);  // 30 s to settle
  }
  ~Heap() {
    rigs.clear();
    runtime.reset();
  }
  double AsleepShare() const {
    int asleep = 0, all = 0;
    for (auto& r : rigs)
      for (RigidBody* b : r.bodies) asleep += b->IsSleeping(), ++all;
    return static_cast<double>(asleep) / all;
  }
  void WakeAll() {
    for (auto& r : rigs)
      for (RigidBody* b : r.bodies) b->WakeUp();
  }
};

Heap& TheHeap() {
  static Heap heap;
  return heap;
}

double gAsleep = 0;
double gMs[2] = {0, 0};  // mean ms per step: at rest, awake

void CorpseHeapStep(benchmark::State& state) {
  Heap& heap = TheHeap();
  bool awake = state.range(0) != 0;
  // Woken by an earlier case, the heap first settles again.
  if (!awake)
    for (int f = 0; f < 250; ++f) heap.runtime->RunFrame(kStep);
  double total = 0;
  long steps = 0;
  for (auto _ : state) {
    if (awake) {
      state.PauseTiming();
      heap.WakeAll();
      state.ResumeTiming();
    }
    auto start = std::chrono::steady_clock::now();
    heap.runtime->RunFrame(kStep);
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++steps;
  }
  gMs[awake ? 1 : 0] = steps ? total / static_cast<double>(steps) : 0;
  if (!awake) gAsleep = heap.AsleepShare();
  state.counters["asleep"] = heap.AsleepShare();
}

BENCHMARK(CorpseHeapStep)->Arg(1)->Arg(0)->ArgName("awake")->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (gMs[0] > 0 && gMs[1] > 0)
    std::printf("\n%d corpses: awake %.3f ms/step, at rest %.3f ms/step (%.1f%%), %.0f%% of bodies asleep\n", kCorpses,
                gMs[1], gMs[0], 100 * gMs[0] / gMs[1], 100 * gAsleep);
  return 0;
}
