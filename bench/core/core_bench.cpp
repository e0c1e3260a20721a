// Cost of spawning and unloading many objects, and of raising an event.
//   InstantiateTemplate: a template of 16k components (1024 children of 16 components each)
//     instantiated in one go; its wake-up runs when the build ends.
//   DestroyRoots: 8k root objects destroyed in one frame (the frame's end does the work).
//   EventRaise: one raise of an event with 16 listeners.
#include <benchmark/benchmark.h>

#include "engine/assets/Prefab.h"
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

namespace {

using namespace engine;

struct Part : Component {
  int woke = 0;
  void Awake() override { ++woke; }
};

void InstantiateTemplate(benchmark::State& state) {
  Runtime runtime;
  const int children = 1024, perChild = 16;
  Prefab prefab("Block", [&](Transform* parent) {
    SceneObject* root = SceneObject::Create("Block", parent);
    for (int i = 0; i < children; ++i) {
      SceneObject* child = SceneObject::Create("Piece", &root->transform());
      for (int k = 0; k < perChild; ++k) child->AddComponent<Part>();
    }
    return root;
  });
  for (auto _ : state) {
    SceneObject* root = Instantiate(prefab);
    benchmark::DoNotOptimize(root);
    state.PauseTiming();
    runtime.DestroyImmediate(root);
    runtime.RunFrame(1.0f / 60);
    state.ResumeTiming();
  }
  state.counters["components"] = children * perChild;
}
BENCHMARK(InstantiateTemplate)->Unit(benchmark::kMillisecond);

void DestroyRoots(benchmark::State& state) {
  Runtime runtime;
  const int roots = 8192;
  std::vector<SceneObject*> made;
  made.reserve(roots);
  for (auto _ : state) {
    state.PauseTiming();
    made.clear();
    for (int i = 0; i < roots; ++i) {
      made.push_back(SceneObject::Create("Root"));
      made.back()->AddComponent<Part>();
    }
    runtime.RunFrame(1.0f / 60);
    state.ResumeTiming();
    for (SceneObject* o : made) Destroy(o);
    runtime.RunFrame(1.0f / 60);
  }
  state.counters["roots"] = roots;
}
BENCHMARK(DestroyRoots)->Unit(benchmark::kMillisecond);

void EventRaise(benchmark::State& state) {
  Event<int> event;
  int sum = 0;
  for (int i = 0; i < 16; ++i) event.Add([&sum](int v) { sum += v; });
  for (auto _ : state) {
    event.Raise(1);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(EventRaise)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
