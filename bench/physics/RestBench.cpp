// A heap of 20 corpses: what a step costs while they are awake against once they have come to
// rest and sleep. Both are measured on the same heap at rest, the awake case woken before each
// step. Prints both, their ratio and the share of bodies asleep.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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

void CorpseHeapStep(benchmark::State& state) {
  Heap& heap = TheHeap();
  bool awake = state.range(0) != 0;
  for (auto _ : state) {
    if (awake) {
      state.PauseTiming();
      heap.WakeAll();
      state.ResumeTiming();
    }
    heap.runtime->RunFrame(kStep);
  }
  if (!awake) gAsleep = heap.AsleepShare();
  state.counters["asleep"] = heap.AsleepShare();
}

BENCHMARK(CorpseHeapStep)->Arg(1)->Arg(0)->ArgName("awake")->Iterations(300)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (auto& r : runs)
      if (r.run_type == Run::RT_Iteration) ms[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  std::map<std::string, double> ms;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto awake = reporter.ms.find("CorpseHeapStep/awake:1/iterations:300");
  auto rest = reporter.ms.find("CorpseHeapStep/awake:0/iterations:300");
  if (awake != reporter.ms.end() && rest != reporter.ms.end())
    std::printf("\n%d corpses: awake %.3f ms/step, at rest %.3f ms/step (%.1f%%), %.0f%% of bodies asleep\n", kCorpses,
                awake->second, rest->second, 100 * rest->second / awake->second, 100 * gAsleep);
  return 0;
}
