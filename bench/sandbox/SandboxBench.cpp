// Spawning from the object pools: 200 builder objects (crates, planks, barrels, balls) spawned
// into a play scene, left to settle, recalled and spawned again. Measures the cost of one
// spawn, the frame while the pile settles and once it is asleep, and checks that the pools
// hold exactly 200 containers after ten cycles (no growth).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "sandbox/GameData/ConfigSO.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/PoolTemplates.h"
#include "sandbox/objects/Objector.h"

using namespace engine;

namespace {

constexpr int kObjects = 200;
constexpr float kStep = 0.02f;  // one physics step per frame

struct Pile {
  std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(11);
  std::shared_ptr<ConfigSO> config;
  ObjectorPooling* pool = nullptr;
  std::vector<ObjectorParent*> spawned;

  Pile() {
    Log::SetQuiet(true);
    content::RegisterAll();
    config = Resources::Load<ConfigSO>("config");
    auto templates = Resources::Load<PoolTemplates>("PoolTemplates");
    runtime->scenes().Register("Bench Services", [&](Scene&) {
      pool = SceneObject::Create("ObjectorPooling")->AddComponent<ObjectorPooling>();
      templates->Apply(*pool);
    });
    runtime->scenes().Register("Bench Map", [](Scene&) {
      auto* floor = SceneObject::Create("Floor");
      floor->transform().SetPosition({0, -0.5f, 0});
      floor->AddComponent<BoxCollider>()->SetSize({200, 1, 4});
    });
    runtime->scenes().LoadImmediate("Bench Services");
    runtime->scenes().LoadImmediate("Bench Map");
  }
  ~Pile() {
    spawned.clear();
    runtime.reset();
  }

  // 200 objects over the builder group in turn, on a 20 x 10 grid dropping onto the floor.
  void SpawnAll() {
    const ItemGroup* group = config->FindGroup(TypeObject::builder, "objects");
    int kinds = static_cast<int>(group->items.size());
    for (int i = 0; i < kObjects; ++i) {
      int index = i % kinds;
      ObjectorParent* op = pool->Get(index, TypeObject::builder, "objects");
      Vec3 at(-28.5f + 3.0f * static_cast<float>(i % 20), 1.0f + 1.6f * static_cast<float>(i / 20), 0);
      op->OnSpawn(at, group->items[static_cast<size_t>(index)].get(), index);
      spawned.push_back(op);
    }
  }
  void RecallAll() {
    for (ObjectorParent* op : spawned) pool->ReCall(op);
    spawned.clear();
    runtime->RunFrame(kStep);
  }
  bool Asleep() const {
    for (ObjectorParent* op : spawned)
      if (RigidBody* rb = op->objector()->OwnBody(); rb && !rb->IsSleeping()) return false;
    return true;
  }
  // Frames until every body sleeps (at most 30 s of game time); how many it took.
  int Settle() {
    int frames = 0;
    while (!Asleep() && frames < 1500) {
      runtime->RunFrame(kStep);
      ++frames;
    }
    return frames;
  }
};

void Spawn(benchmark::State& state) {
  Pile pile;
  pile.SpawnAll();  // the first round makes the containers
  pile.RecallAll();
  for (auto _ : state) {
    pile.SpawnAll();
    state.PauseTiming();
    pile.RecallAll();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  // Seconds per spawn.
  state.counters["per_spawn"] = benchmark::Counter(static_cast<double>(state.iterations() * kObjects),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The first round: every spawn makes its container from the template.
void FirstSpawn(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto pile = std::make_unique<Pile>();
    state.ResumeTiming();
    pile->SpawnAll();
    state.PauseTiming();
    pile.reset();
    state.ResumeTiming();
  }
  state.counters["per_spawn"] = benchmark::Counter(static_cast<double>(state.iterations() * kObjects),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void FrameSettling(benchmark::State& state) {
  Pile pile;
  pile.SpawnAll();
  int frame = 0;
  for (auto _ : state) {
    // The first second after the drop, again and again: bodies falling and piling up.
    if (frame++ == 50) {
      state.PauseTiming();
      pile.RecallAll();
      pile.SpawnAll();
      frame = 0;
      state.ResumeTiming();
    }
    pile.runtime->RunFrame(kStep);
  }
}

void FrameSettled(benchmark::State& state) {
  Pile pile;
  pile.SpawnAll();
  int frames = pile.Settle();
  for (auto _ : state) pile.runtime->RunFrame(kStep);
  state.counters["settle_frames"] = frames;
  state.counters["asleep"] = pile.Asleep() ? 1 : 0;
}

// Ten cycles of spawn, settle, recall: the pools must not grow past the peak of 200.
void Cycles(benchmark::State& state) {
  for (auto _ : state) {
    Pile pile;
    int settleFrames = 0;
    for (int cycle = 0; cycle < 10; ++cycle) {
      pile.SpawnAll();
      settleFrames += pile.Settle();
      pile.RecallAll();
    }
    pile.SpawnAll();
    size_t containers = pile.pool->ContainerCount();
    state.counters["containers"] = static_cast<double>(containers);
    state.counters["mean_settle_frames"] = settleFrames / 10.0;
    if (containers != kObjects) state.SkipWithError("the pools grew across cycles");
  }
}

}  // namespace

BENCHMARK(Spawn)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstSpawn)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(FrameSettling)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameSettled)->Unit(benchmark::kMillisecond);
BENCHMARK(Cycles)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
