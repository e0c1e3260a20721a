// Frame cost of N humanoids on a ground plane, standing or walking, with muscles and balance
// against the same ragdolls held by their joints alone. Prints both and the ratio. Then scenes
// that play: crowds walking into each other under thrown boxes, and a heap of corpses, each
// timed step by step (mean and 99th percentile) beside the same number standing apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "content/art/HumanoidRagdoll.h"
#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/Puppet.h"
#include "engine/ragdoll/PuppetBalance.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame
constexpr float kWalkSpeed = 1.2f;

void AddGround() {
  auto* ground = SceneObject::Create("Ground");
  ground->AddComponent<BoxCollider>()->SetSize({2000, 1, 60});
  ground->transform().SetPosition({0, -0.5f, 0});
}

struct Crowd {
  std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(7);
  std::vector<content::HumanoidRig> rigs;
  bool walking;

  Crowd(int n, bool muscles, bool walk) : walking(walk) {
    AddGround();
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
      for (auto& r : rigs) r.character->transform().Translate({kWalkSpeed * kStep, 0, 0}, Space::World);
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

// --- Scenes that play --------------------------------------------------------------------------

enum class Setup { Apart = 0, Crowd = 1, Heap = 2 };
const char* SetupName(Setup s) {
  switch (s) {
    case Setup::Apart: return "apart";
    case Setup::Crowd: return "crowd";
    case Setup::Heap: return "heap";
  }
  return "?";
}

struct Play {
  std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(7);
  std::vector<content::HumanoidRig> rigs;
  std::vector<float> walkDir;  // per rig: +1, -1 along x, or 0 standing
  std::mt19937 rng{1234};
  Setup scene;
  int frame = 0;

  Play(Setup s, int n) : scene(s) {
    AddGround();
    for (int i = 0; i < n; ++i) {
      Vec3 at(0);
      float dir = 0;
      if (s == Setup::Apart) {
        at = {2.0f * static_cast<float>(i), 0, 0};
      } else if (s == Setup::Crowd) {
        // Two facing rows, 0.7 m between neighbours, 2 m between the rows: they meet within
        // a second and shove through each other.
        int row = i % 2, col = i / 2;
        at = {row ? 1.0f : -1.0f, 0, 0.7f * static_cast<float>(col) - 0.35f * static_cast<float>(n / 2)};
        dir = row ? -1.0f : 1.0f;
      } else {
        // Six stacks of five: dropped dead on each other, they end in one pile.
        int stack = i % 6, layer = i / 6;
        at = {0.4f * static_cast<float>(stack % 3), 2.0f * static_cast<float>(layer),
              0.6f * static_cast<float>(stack / 3)};
      }
      auto rig = content::HumanoidRagdoll::Build(nullptr, at, {}, true);
      if (dir < 0) rig.character->transform().SetRotation(glm::angleAxis(Math::kPi, Vec3(0, 1, 0)));
      if (dir != 0) {
        rig.animator->Play("Walk");
        // Back on its feet, it walks on into the others.
        rig.balance->onRegainBalance.Add([a = rig.animator] { a->Play("Walk"); });
      }
      rigs.push_back(rig);
      walkDir.push_back(dir);
    }
    runtime->RunFrame(kStep);
    for (auto& r : rigs) r.puppet->MoveToTarget();
    if (s == Setup::Heap) {
      for (auto& r : rigs) r.puppet->SetState(PuppetState::Dead);
      for (int f = 0; f < 750; ++f) runtime->RunFrame(kStep);  // 15 s to fall and come to rest
    } else {
      for (int f = 0; f < 25; ++f) Frame();
    }
  }
  ~Play() {
    rigs.clear();
    runtime.reset();
  }
  void ThrowBox() {
    auto& target = rigs[std::uniform_int_distribution<size_t>(0, rigs.size() - 1)(rng)];
    Vec3 at = target.bodies[static_cast<size_t>(content::HumanoidBone::Spine)]->position();
    float side = std::uniform_int_distribution<int>(0, 1)(rng) ? 1.0f : -1.0f;
    Vec3 from = at + Vec3(3.0f * side, 0.6f, std::uniform_real_distribution<float>(-0.5f, 0.5f)(rng));
    auto* box = SceneObject::Create("Box");
    box->transform().SetPosition(from);
    box->AddComponent<BoxCollider>()->SetSize(Vec3(0.35f));
    auto* rb = box->AddComponent<RigidBody>();
    rb->SetMass(8);
    // Aimed a little high: it drops onto the line to the chest.
    Vec3 v = (at - from) / 0.3f;
    v.y += 0.5f * 9.81f * 0.3f;
    rb->SetVelocity(v);
  }
  void Frame() {
    for (size_t i = 0; i < rigs.size(); ++i)
      if (walkDir[i] != 0) rigs[i].character->transform().Translate({walkDir[i] * kWalkSpeed * kStep, 0, 0}, Space::World);
    if (scene == Setup::Crowd && frame % 10 == 0) ThrowBox();
    ++frame;
    runtime->RunFrame(kStep);
  }
  double AsleepShare() const {
    int asleep = 0, all = 0;
    for (auto& r : rigs)
      for (RigidBody* b : r.bodies) {
        ++all;
        asleep += b->IsSleeping();
      }
    return all ? static_cast<double>(asleep) / all : 0;
  }
};

constexpr int kSceneSteps = 500;  // 10 s: the crowds meet, fall, lie and get up

void RagdollScene(benchmark::State& state) {
  auto scene = static_cast<Setup>(state.range(0));
  Play play(scene, static_cast<int>(state.range(1)));
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    play.Frame();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1e3);
  }
  double sum = 0;
  for (double m : ms) sum += m;
  std::sort(ms.begin(), ms.end());
  state.counters["mean_ms"] = ms.empty() ? 0 : sum / static_cast<double>(ms.size());
  state.counters["p99_ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["asleep"] = play.AsleepShare();
}

BENCHMARK(RagdollScene)
    ->Args({static_cast<int>(Setup::Apart), 30})
    ->Args({static_cast<int>(Setup::Crowd), 30})
    ->Args({static_cast<int>(Setup::Crowd), 60})
    ->Args({static_cast<int>(Setup::Heap), 30})
    ->ArgNames({"scene", "n"})
    ->Iterations(kSceneSteps)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Keeps the mean time and the counters of each case to print the summaries after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (auto& r : runs)
      if (r.run_type == Run::RT_Iteration) {
        ms[r.benchmark_name()] = r.GetAdjustedRealTime();
        for (auto& [k, c] : r.counters) counters[r.benchmark_name()][k] = c.value;
      }
  }
  std::map<std::string, double> ms;
  std::map<std::string, std::map<std::string, double>> counters;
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
  std::printf("\n%-8s %-8s %12s %12s %8s\n", "scene", "puppets", "mean ms", "p99 ms", "asleep");
  const std::pair<Setup, int> cases[] = {{Setup::Apart, 30}, {Setup::Crowd, 30}, {Setup::Crowd, 60}, {Setup::Heap, 30}};
  for (auto [scene, n] : cases) {
    std::string name = "RagdollScene/scene:" + std::to_string(static_cast<int>(scene)) + "/n:" + std::to_string(n) +
                       "/iterations:" + std::to_string(kSceneSteps) + "/manual_time";
    auto it = reporter.counters.find(name);
    if (it == reporter.counters.end()) continue;
    auto& c = it->second;
    if (scene == Setup::Heap)
      std::printf("%-8s %-8d %12.3f %12.3f %7.0f%%\n", SetupName(scene), n, c["mean_ms"], c["p99_ms"], 100 * c["asleep"]);
    else
      std::printf("%-8s %-8d %12.3f %12.3f %8s\n", SetupName(scene), n, c["mean_ms"], c["p99_ms"], "");
  }
  return 0;
}
