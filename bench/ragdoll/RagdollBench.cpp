// Frame cost of N humanoids on a ground plane, standing or walking, with muscles and balance
// against the same ragdolls held by their joints alone. Prints both and the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "content/art/HumanoidRagdoll.h"
#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ragdoll/Puppet.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

struct Crowd {
  std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(7);
  std::vector<content::HumanoidRig> rigs;
  bool walking;

  Crowd(int n, bool muscles, bool walk) : walking(walk) {
    auto* ground = SceneObject::Create("Ground");
    ground->AddComponent<BoxCollider>()->SetSize({2000, 1, 40});
    ground->transform().SetPosition({0, -0.5f, 0});
    for (int i = 0; i < n; ++i) {
      // Two metres apart: they stand, walk and fall without touching each other.
      auto rig = content::HumanoidRagdoll::Build(nullptr, {2.0f * static_cast<float>(i), 0, 0}, {}, muscles);
      if (walk) rig.animator->Play("Walk");
      rigs.push_back(rig);
    }
    runtime->RunFrame(kStep);
    for (auto& r : rigs)
      if (r.puppet) r.puppet->MoveToTarget();
    for (int f = 0; f < 25; ++f) Frame();  // settle
  }
  ~Crowd() {
    rigs.clear();
    runtime.reset();
  }
  void Frame() {
    if (walking)
      for (auto& r : rigs) r.character->transform().Translate({1.2f * kStep, 0, 0}, Space::World);
    runtime->RunFrame(kStep);
  }
};

void RagdollFrame(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)), state.range(1) != 0, state.range(2) != 0);
  for (auto _ : state) crowd.Frame();
  state.counters["puppets"] = static_cast<double>(state.range(0));
}

// Same number of frames for every case: bare ragdolls settle and sleep after a few seconds,
// so a longer run would flatter them.
BENCHMARK(RagdollFrame)
    ->ArgsProduct({{10, 30, 60}, {0, 1}, {0, 1}})
    ->ArgNames({"n", "muscles", "walk"})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// Keeps the mean time of each case to print the ratios after the table.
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
  std::printf("\n%-8s %-8s %14s %14s %8s\n", "puppets", "motion", "muscles ms", "bare ms", "ratio");
  for (int n : {10, 30, 60})
    for (int walk : {0, 1}) {
      auto name = [&](int muscles) {
        return "RagdollFrame/n:" + std::to_string(n) + "/muscles:" + std::to_string(muscles) +
               "/walk:" + std::to_string(walk) + "/iterations:200";
      };
      auto with = reporter.ms.find(name(1)), without = reporter.ms.find(name(0));
      if (with == reporter.ms.end() || without == reporter.ms.end()) continue;
      std::printf("%-8d %-8s %14.3f %14.3f %8.2f\n", n, walk ? "walk" : "stand", with->second, without->second,
                  with->second / without->second);
    }
  return 0;
}
