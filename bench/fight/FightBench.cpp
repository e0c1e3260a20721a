// A melee on "Map 0": 10, 20 and 40 humans of two teams, spawned from the catalogue through the
// object pools the way a tap on the play screen spawns them, with the game controller's
// attack-all switch on. Each frame is one physics step, timed whole and split into the physics
// step, the ragdoll muscles and the game's own code (component updates and tasks); peak memory
// is the process's resident high-water mark over the case. A second case plays the fight to its
// end and times the frame once the corpses lie still.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/fight/FrameStats.h"
#include "content/ContentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/System.h"
#include "engine/physics/RigidBody.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/ConfigSO.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/objects/DynamicObject.h"
#include "sandbox/objects/ObjectorParent.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame
constexpr int kFightFrames = 600;
constexpr int kAfterFrames = 300;
constexpr int kMaxFightFrames = 9000;   // three minutes of game time for a fight to end
constexpr int kMaxSettleFrames = 1500;  // thirty seconds for the corpses to come to rest
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// --- Where a frame's time goes ---------------------------------------------------------------

// Filled by the marker systems below. Time between the systems' hooks is the components' own
// steps and the scheduler's tasks: the game's code (plus the few engine components that step
// themselves, such as the cameras).
struct FrameSplit {
  double physics = 0, muscles = 0, logic = 0;
  Clock::time_point systemsDone, physicsFrom, musclesFrom;
  bool inFrame = false;
  void Reset() { physics = muscles = logic = 0; }
};

enum class Hook { BeginFrame, FixedStep, AfterUpdate, AfterLateUpdate, Render, EndOfFrame };

// Placed first in every hook: whatever ran since the last hook's systems were done was
// component and task code.
class HookOpen : public System {
 public:
  FrameSplit* split = nullptr;
  int Order() const override { return -1000000; }
  void OnBeginFrame() override { Open(Hook::BeginFrame); }
  void OnFixedStep() override { Open(Hook::FixedStep); }
  void OnAfterUpdate() override { Open(Hook::AfterUpdate); }
  void OnAfterLateUpdate() override { Open(Hook::AfterLateUpdate); }
  void OnRender() override { Open(Hook::Render); }
  void OnEndOfFrame() override { Open(Hook::EndOfFrame); }

 private:
  void Open(Hook h) {
    if (!split) return;
    // Before the first hook: the frame's clocks, hand-over queue and scene loads.
    if (h == Hook::BeginFrame) {
      split->inFrame = true;
      return;
    }
    if (split->inFrame) split->logic += Ms(Clock::now() - split->systemsDone);
  }
};

// Placed last in every hook.
class HookClose : public System {
 public:
  FrameSplit* split = nullptr;
  int Order() const override { return 1000000; }
  void OnBeginFrame() override { Close(); }
  void OnFixedStep() override { Close(); }
  void OnAfterUpdate() override { Close(); }
  void OnAfterLateUpdate() override { Close(); }
  void OnRender() override { Close(); }
  void OnEndOfFrame() override {
    // After this: destroys and scene activation, the engine's own book-keeping.
    if (split) split->inFrame = false;
  }

 private:
  void Close() {
    if (split) split->systemsDone = Clock::now();
  }
};

// Either side of the physics world's step (order 100) and of the puppets' muscles (order 50).
template <int kOrder, bool kStart, double FrameSplit::*kSum, Clock::time_point FrameSplit::*kFrom>
class StepMark : public System {
 public:
  FrameSplit* split = nullptr;
  int Order() const override { return kOrder; }
  void OnFixedStep() override {
    if (!split) return;
    if (kStart)
      split->*kFrom = Clock::now();
    else
      split->*kSum += Ms(Clock::now() - split->*kFrom);
  }
};
using PhysicsStart = StepMark<99, true, &FrameSplit::physics, &FrameSplit::physicsFrom>;
using PhysicsEnd = StepMark<101, false, &FrameSplit::physics, &FrameSplit::physicsFrom>;
using MusclesStart = StepMark<49, true, &FrameSplit::muscles, &FrameSplit::musclesFrom>;
using MusclesEnd = StepMark<51, false, &FrameSplit::muscles, &FrameSplit::musclesFrom>;

// --- Memory ----------------------------------------------------------------------------------

// The resident high-water mark starts again from the present size (Linux: "5" to clear_refs).
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double PeakMemoryMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(4096, '\n');
  }
  return 0;
}

// --- The fight -------------------------------------------------------------------------------

struct Team {
  const char* groupKey;
  float side;  // -1 left of the middle, +1 right
};
constexpr Team kTeams[] = {{"red", -1}, {"green", 1}};

struct Fighter {
  ObjectorParent* container;
  int team;
};

struct Fight {
  std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(13);
  FrameSplit split;
  ObjectorPooling* pool = nullptr;
  std::vector<Fighter> fighters;

  explicit Fight(int humans) {
    Log::SetQuiet(true);
    content::RegisterAll();
    runtime->scenes().LoadImmediate("Map 0");
    runtime->RunFrame(kStep);
    runtime->GetSystem<HookOpen>().split = &split;
    runtime->GetSystem<HookClose>().split = &split;
    runtime->GetSystem<PhysicsStart>().split = &split;
    runtime->GetSystem<PhysicsEnd>().split = &split;
    runtime->GetSystem<MusclesStart>().split = &split;
    runtime->GetSystem<MusclesEnd>().split = &split;
    pool = ObjectorPooling::instance.Get();
    Spawn(humans);
    if (GameController* gc = GameController::instance.Get()) gc->AttackAllToggle(true);
    runtime->RunFrame(kStep);
  }
  ~Fight() {
    fighters.clear();
    runtime.reset();
  }

  // Each team's first human of its group, in two lines facing each other across the middle,
  // 1.2 m between neighbours.
  void Spawn(int humans) {
    const ConfigSO* config = GameController::instance ? GameController::instance->config.get() : nullptr;
    if (!pool || !config) return;
    for (int i = 0; i < humans; ++i) {
      int team = i % 2;
      const ItemGroup* group = config->FindGroup(TypeObject::human, kTeams[team].groupKey);
      if (!group || group->items.empty()) continue;
      ObjectorParent* op = pool->Get(0, TypeObject::human, kTeams[team].groupKey);
      if (!op) continue;
      float x = kTeams[team].side * (1.5f + 1.2f * static_cast<float>(i / 2));
      op->OnSpawn(Vec3(x, -0.5f, 0), group->items[0].get(), 0);
      fighters.push_back({op, team});
    }
  }

  static DynamicObject* Character(const Fighter& f) { return dynamic_cast<DynamicObject*>(f.container->objector()); }
  bool Alive(const Fighter& f) const {
    DynamicObject* c = Character(f);
    return c && f.container->gameObject()->activeInHierarchy() && !c->isDead;
  }
  int AliveOf(int team) const {
    int n = 0;
    for (auto& f : fighters) n += f.team == team && Alive(f);
    return n;
  }
  int Dead() const {
    int n = 0;
    for (auto& f : fighters) n += !Alive(f);
    return n;
  }
  bool Over() const { return AliveOf(0) == 0 || AliveOf(1) == 0; }

  // Of the bodies of the dead (and their torn-off parts), the share asleep; 1 with none.
  double CorpsesAsleep() const {
    int all = 0, asleep = 0;
    for (auto& f : fighters) {
      if (Alive(f)) continue;
      for (RigidBody* rb : f.container->gameObject()->GetComponentsInChildren<RigidBody>()) {
        if (rb->isKinematic()) continue;
        ++all;
        asleep += rb->IsSleeping();
      }
    }
    return all ? static_cast<double>(asleep) / all : 1.0;
  }

  // One frame, timed; its split lands in `split`.
  double Frame() {
    split.Reset();
    auto t0 = Clock::now();
    runtime->RunFrame(kStep);
    return Ms(Clock::now() - t0);
  }
};

using bench_stats::Median;
using bench_stats::P99;

// 600 frames of the fight from the spawn on.
void FightFrame(benchmark::State& state) {
  ResetPeakMemory();
  Fight fight(static_cast<int>(state.range(0)));
  std::vector<double> ms;
  double frame = 0, physics = 0, muscles = 0, logic = 0;
  for (auto _ : state) {
    double f = fight.Frame();
    state.SetIterationTime(f / 1e3);
    ms.push_back(f);
    frame += f;
    physics += fight.split.physics;
    muscles += fight.split.muscles;
    logic += fight.split.logic;
  }
  state.counters["humans"] = static_cast<double>(fight.fighters.size());
  state.counters["median_ms"] = Median(ms);
  state.counters["p99_ms"] = P99(ms);
  state.counters["physics"] = frame > 0 ? physics / frame : 0;
  state.counters["muscles"] = frame > 0 ? muscles / frame : 0;
  state.counters["logic"] = frame > 0 ? logic / frame : 0;
  state.counters["frame_per_physics"] = physics > 0 ? frame / physics : 0;
  state.counters["peak_mb"] = PeakMemoryMb();
  state.counters["dead"] = fight.Dead();
}

BENCHMARK(FightFrame)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->ArgName("n")
    ->Iterations(kFightFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The fight played out: the first 600 frames timed as the fighting frame, then on until one
// team is down, then until the corpses sleep; the frames after that are the ones measured.
void AfterFight(benchmark::State& state) {
  Fight fight(static_cast<int>(state.range(0)));
  std::vector<double> fighting;
  int frames = 0;
  for (; frames < kFightFrames || (!fight.Over() && frames < kMaxFightFrames); ++frames) {
    double f = fight.Frame();
    if (frames < kFightFrames) fighting.push_back(f);
  }
  bool over = fight.Over();
  int settle = 0;
  while (fight.CorpsesAsleep() < 1.0 && settle < kMaxSettleFrames) {
    fight.Frame();
    ++settle;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    double f = fight.Frame();
    state.SetIterationTime(f / 1e3);
    ms.push_back(f);
  }
  double fightMs = Median(fighting), afterMs = Median(ms);
  state.counters["humans"] = static_cast<double>(fight.fighters.size());
  state.counters["fight_ms"] = fightMs;
  state.counters["after_ms"] = afterMs;
  state.counters["after_per_fight"] = fightMs > 0 ? afterMs / fightMs : 0;
  state.counters["asleep"] = fight.CorpsesAsleep();
  state.counters["over_s"] = over ? frames * kStep : -1;
  state.counters["settle_s"] = settle * kStep;
  state.counters["dead"] = fight.Dead();
}

BENCHMARK(AfterFight)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->ArgName("n")
    ->Iterations(kAfterFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Keeps each case's counters to print the summary tables after the run.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (auto& r : runs)
      if (r.run_type == Run::RT_Iteration)
        for (auto& [k, c] : r.counters) counters[r.benchmark_name()][k] = c.value;
  }
  std::map<std::string, std::map<std::string, double>> counters;
};

std::string CaseName(const char* bench, int n, int iterations) {
  std::string s(bench);
  s.append("/n:").append(std::to_string(n)).append("/iterations:").append(std::to_string(iterations));
  s.append("/manual_time");
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-7s %10s %10s %9s %9s %9s %9s %14s\n", "humans", "median ms", "p99 ms", "physics", "muscles",
              "logic", "peak MB", "frame/physics");
  for (int n : {10, 20, 40}) {
    auto it = reporter.counters.find(CaseName("FightFrame", n, kFightFrames));
    if (it == reporter.counters.end()) continue;
    auto& c = it->second;
    std::printf("%-7d %10.3f %10.3f %8.0f%% %8.0f%% %8.0f%% %9.1f %14.2f\n", n, c["median_ms"], c["p99_ms"],
                100 * c["physics"], 100 * c["muscles"], 100 * c["logic"], c["peak_mb"], c["frame_per_physics"]);
  }
  std::printf("\n%-7s %10s %10s %10s %9s %9s %8s\n", "humans", "fight ms", "after ms", "after/fight", "asleep",
              "over s", "dead");
  for (int n : {10, 20, 40}) {
    auto it = reporter.counters.find(CaseName("AfterFight", n, kAfterFrames));
    if (it == reporter.counters.end()) continue;
    auto& c = it->second;
    std::printf("%-7d %10.3f %10.3f %10.2f %8.0f%% %9.1f %8.0f\n", n, c["fight_ms"], c["after_ms"],
                c["after_per_fight"], 100 * c["asleep"], c["over_s"], c["dead"]);
  }
  return 0;
}
