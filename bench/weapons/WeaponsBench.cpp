// An armed melee on "Map 0": 20 brawlers of two teams spawned from the catalogue through the
// object pools, each handed a weapon from the pools the way a claim hands it: half of each team
// a gun with auto shooting on (pistols and rifles by turns), the rest a sword. The game
// controller's attack-all switch is on. Each frame is one physics step; the same fight unarmed
// is the baseline. The live projectiles are counted every frame, and the projectile pool's size
// is read after the fight and again after a second fight on the same map (the fighters recalled
// and spawned anew): a pool that hands its projectiles back does not grow.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/fight/FrameStats.h"
#include "content/ContentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/ConfigSO.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/ProjectilePooling.h"
#include "sandbox/items/Gun.h"
#include "sandbox/items/Weapon.h"
#include "sandbox/objects/DynamicObject.h"
#include "sandbox/objects/ObjectorParent.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame
constexpr int kHumans = 20;
constexpr int kFightFrames = 600;
// Between the two fights: longer than a projectile's longest flight, so every one is back.
constexpr int kBetweenFrames = static_cast<int>(Projectile::kMaxLifetime / kStep) + 50;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Team {
  const char* groupKey;
  float side;  // -1 left of the middle, +1 right
};
constexpr Team kTeams[] = {{"red", -1}, {"green", 1}};
// The brawler of each team's group: its routines strike with what it holds.
constexpr int kHuman = 1;

struct Loadout {
  TypeObject category;
  const char* group;
  int index;
};
// By the fighter's place in its team's line: gun, blade, gun, blade...
constexpr Loadout kGuns[] = {{TypeObject::gun, "pistols", 0}, {TypeObject::gun, "rifles", 0}};
constexpr Loadout kBlade = {TypeObject::melee, "blades", 0};

struct Fighter {
  ObjectorParent* container;
  int team;
};

struct Fight {
  std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(13);
  ObjectorPooling* pool = nullptr;
  const ConfigSO* config = nullptr;
  std::vector<Fighter> fighters;
  std::vector<ObjectorParent*> weapons;
  std::vector<std::string> missing;  // loadouts the pools have no template for

  Fight() {
    Log::SetQuiet(true);
    content::RegisterAll();
    runtime->scenes().LoadImmediate("Map 0");
    runtime->RunFrame(kStep);
    pool = ObjectorPooling::instance.Get();
    config = GameController::instance ? GameController::instance->config.get() : nullptr;
  }
  ~Fight() {
    fighters.clear();
    weapons.clear();
    runtime.reset();
  }

  // Each team's brawler, in two lines facing each other across the middle,
  // 1.2 m between neighbours; armed, every one holds its weapon before the first blow.
  void Start(bool armed) {
    if (!pool || !config) return;
    for (int i = 0; i < kHumans; ++i) {
      int team = i % 2;
      const ItemGroup* group = config->FindGroup(TypeObject::human, kTeams[team].groupKey);
      if (!group || group->items.size() <= kHuman) continue;
      ObjectorParent* op = pool->Get(kHuman, TypeObject::human, kTeams[team].groupKey);
      if (!op) continue;
      float x = kTeams[team].side * (1.5f + 1.2f * static_cast<float>(i / 2));
      op->OnSpawn(Vec3(x, -0.5f, 0), group->items[kHuman].get(), kHuman);
      fighters.push_back({op, team});
    }
    runtime->RunFrame(kStep);
    if (armed)
      for (size_t i = 0; i < fighters.size(); ++i) {
        int place = static_cast<int>(i / 2);
        Arm(fighters[i], place % 2 == 0 ? kGuns[(place / 2) % 2] : kBlade);
      }
    if (GameController* gc = GameController::instance.Get()) gc->AttackAllToggle(true);
    runtime->RunFrame(kStep);
  }

  void Arm(const Fighter& f, const Loadout& l) {
    auto* human = dynamic_cast<DynamicObject*>(f.container->objector());
    ItemData* item = config->GetItem(l.category, l.group, l.index);
    ObjectorParent* op = human && item ? pool->Get(l.index, l.category, l.group) : nullptr;
    auto* weapon = op ? dynamic_cast<Weapon*>(op->objector()) : nullptr;
    if (!weapon) {
      std::string id = TypeObjectName(l.category) + " '" + l.group + "' [" + std::to_string(l.index) + "]";
      if (std::find(missing.begin(), missing.end(), id) == missing.end()) missing.push_back(id);
      return;
    }
    op->OnSpawn(human->Position(), item, l.index);
    weapons.push_back(op);
    human->weapon = weapon;
    human->OnClaim(weapon);
    if (auto* gun = dynamic_cast<Gun*>(weapon)) gun->AutoShootToggle();
  }

  // Everything back to the pools, as clearing the map does; then time for every projectile in
  // flight to end.
  void Clear() {
    if (GameController* gc = GameController::instance.Get()) gc->AttackAllToggle(false);
    for (auto& f : fighters) pool->DeleteOrReCall(f.container);
    for (ObjectorParent* w : weapons) pool->ReCall(w);
    fighters.clear();
    weapons.clear();
    for (int i = 0; i < kBetweenFrames; ++i) runtime->RunFrame(kStep);
  }

  int Dead() const {
    int n = 0;
    for (auto& f : fighters) {
      auto* c = dynamic_cast<DynamicObject*>(f.container->objector());
      n += !c || !f.container->gameObject()->activeInHierarchy() || c->isDead;
    }
    return n;
  }

  static int Projectiles(bool liveOnly) {
    ProjectilePooling* p = ProjectilePooling::instance.Get();
    if (!p) return 0;
    int n = 0;
    for (auto& [id, list] : p->pools)
      for (auto& r : list) n += r && (!liveOnly || r->gameObject()->activeInHierarchy());
    return n;
  }

  double Frame() {
    auto t0 = Clock::now();
    runtime->RunFrame(kStep);
    return Ms(Clock::now() - t0);
  }
};

using bench_stats::Median;
using bench_stats::P99;

// Frames of the fight untimed, for the second fight: the most projectiles alive at once.
int PlayUntimed(Fight& fight, int frames) {
  int most = 0;
  for (int i = 0; i < frames; ++i) {
    fight.runtime->RunFrame(kStep);
    most = std::max(most, Fight::Projectiles(true));
  }
  return most;
}

// 600 frames of the fight from the spawn on; armed, a second fight follows, untimed.
void WeaponsFight(benchmark::State& state) {
  const bool armed = state.range(0) != 0;
  Fight fight;
  fight.Start(armed);
  if (!fight.missing.empty()) {
    std::string what = "no weapon template for";
    for (auto& m : fight.missing) what += " " + m;
    what += ": those weapon kinds are not built yet";
    std::fprintf(stderr, "weapons_bench: %s\n", what.c_str());
    state.SkipWithError(what.c_str());
    return;
  }
  std::vector<double> ms;
  int liveMost = 0;
  for (auto _ : state) {
    double f = fight.Frame();
    state.SetIterationTime(f / 1e3);
    ms.push_back(f);
    liveMost = std::max(liveMost, Fight::Projectiles(true));
  }
  state.counters["humans"] = static_cast<double>(fight.fighters.size());
  state.counters["weapons"] = static_cast<double>(fight.weapons.size());
  state.counters["median_ms"] = Median(ms);
  state.counters["p99_ms"] = P99(ms);
  state.counters["dead"] = fight.Dead();
  state.counters["live_max"] = liveMost;
  state.counters["pool_after"] = Fight::Projectiles(false);
  if (!armed) return;
  fight.Clear();
  fight.Start(true);
  state.counters["live_max2"] = PlayUntimed(fight, kFightFrames);
  state.counters["pool_after2"] = Fight::Projectiles(false);
}

BENCHMARK(WeaponsFight)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("armed")
    ->Iterations(kFightFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (auto& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred)
        for (auto& [k, c] : r.counters) counters[r.benchmark_name()][k] = c.value;
  }
  std::map<std::string, std::map<std::string, double>> counters;
};

std::string CaseName(int armed) {
  return "WeaponsFight/armed:" + std::to_string(armed) + "/iterations:" + std::to_string(kFightFrames) +
         "/manual_time";
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto unarmed = reporter.counters.find(CaseName(0));
  auto armed = reporter.counters.find(CaseName(1));
  if (armed == reporter.counters.end()) {
    std::printf("\nno armed fight was measured\n");
    return 1;
  }
  auto& a = armed->second;
  std::printf("\n%-9s %10s %10s %8s %8s\n", "fight", "median ms", "p99 ms", "weapons", "dead");
  if (unarmed != reporter.counters.end()) {
    auto& u = unarmed->second;
    std::printf("%-9s %10.3f %10.3f %8.0f %8.0f\n", "unarmed", u["median_ms"], u["p99_ms"], u["weapons"], u["dead"]);
  }
  std::printf("%-9s %10.3f %10.3f %8.0f %8.0f\n", "armed", a["median_ms"], a["p99_ms"], a["weapons"], a["dead"]);
  if (unarmed != reporter.counters.end() && unarmed->second["median_ms"] > 0)
    std::printf("armed / unarmed: median %.2f, p99 %.2f\n", a["median_ms"] / unarmed->second["median_ms"],
                unarmed->second["p99_ms"] > 0 ? a["p99_ms"] / unarmed->second["p99_ms"] : 0);
  // The pool holds what was once in flight at the same time (plus the few made ahead): a second
  // fight may only add what its own busiest moment needed beyond the first's.
  double spare1 = a["pool_after"] - a["live_max"], spare2 = a["pool_after2"] - a["live_max2"];
  std::printf("\nprojectiles: most alive at once %.0f (second fight %.0f); pool after the fight %.0f, after the "
              "second %.0f; pool beyond the busiest moment %.0f, then %.0f%s\n",
              a["live_max"], a["live_max2"], a["pool_after"], a["pool_after2"], spare1, spare2,
              a["pool_after2"] > std::max(a["pool_after"], a["live_max2"] + spare1) ? " (the pool grew)" : "");
  return 0;
}
