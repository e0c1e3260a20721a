// Hundreds of parked routines must cost the frame no allocation: waits live in the frames
// and the scheduler only relinks them. Its own executable: it replaces the global allocator.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Event.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Tasks.h"
#include "support/TestRuntime.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace engine;
using testing_support::TestRuntime;

namespace {

struct Host : Component {};

Routine Loop(int& n) {
  for (;;) {
    co_await NextFrame();
    ++n;
  }
}
Routine LongWait() { co_await WaitSeconds(1000); }
Routine Watch(const bool& flag) {
  co_await WaitUntil([&] { return flag; });
}
Routine Physics(int& n) {
  for (;;) {
    co_await NextFixedStep();
    ++n;
  }
}
Task<> Frames(int& n) {
  for (;;) {
    co_await DelayFrame(2);
    ++n;
  }
}

long AllocationsOver(TestRuntime& tr, int frames) {
  long before = gAllocations;
  tr.Frames(frames, 0.05f);
  return gAllocations - before;
}

}  // namespace

TEST(SchedulerAllocation, ParkedRoutinesAllocateNothingPerFrame) {
  TestRuntime tr;
  std::vector<Host*> hosts;
  for (int i = 0; i < 50; ++i) hosts.push_back(SceneObject::Create("host")->AddComponent<Host>());
  tr.Frames(3, 0.05f);
  const long baseline = AllocationsOver(tr, 10);

  int loops = 0, steps = 0, frames = 0;
  bool flag = false;
  for (Host* h : hosts)
    for (int k = 0; k < 2; ++k) {
      h->StartRoutine(Loop(loops));
      h->StartRoutine(LongWait());
      h->StartRoutine(Watch(flag));
      h->StartRoutine(Physics(steps));
      Frames(frames).Forget();
    }
  ASSERT_EQ(tr.rt().scheduler().ParkedCount(), 500u);
  tr.Frames(3, 0.05f);  // let containers reach their size

  EXPECT_EQ(AllocationsOver(tr, 10), baseline);
  EXPECT_EQ(loops, 100 * 13);
  EXPECT_GT(steps, 0);
  EXPECT_GT(frames, 0);
}

TEST(EventAllocation, RaiseAllocatesNothing) {
  engine::Event<int> e;
  int sum = 0;
  engine::SubscriptionId last = 0;
  for (int i = 0; i < 8; ++i) last = e.Add([&sum](int v) { sum += v; });
  e.Add([&](int) { e.Remove(last); });  // a removal during the raise
  long before = gAllocations;
  for (int i = 0; i < 100; ++i) e.Raise(1);
  EXPECT_EQ(gAllocations - before, 0);
  EXPECT_EQ(sum, 8 + 99 * 7);
}

// Spawning a template and destroying its roots costs what the objects themselves take, and
// no per-spawn bookkeeping: the same work allocates the same every time, half the work half.
TEST(SpawnAllocation, SpawnAndUnloadCostOnlyTheirObjects) {
  TestRuntime tr;
  tr.Frames(3, 0.05f);
  const long frames = AllocationsOver(tr, 2);
  auto cycle = [&](int n) {
    long before = gAllocations;
    std::vector<SceneObject*> made;
    made.reserve(static_cast<size_t>(n));
    tr.rt().BeginBuild();
    for (int i = 0; i < n; ++i) {
      made.push_back(SceneObject::Create("root"));
      made.back()->AddComponent<Host>();
      made.back()->AddComponent<Host>();
    }
    tr.rt().EndBuild();
    tr.Frames(1, 0.05f);
    for (SceneObject* o : made) Destroy(o);
    tr.Frames(1, 0.05f);
    return gAllocations - before - frames - 1;  // less the frames and the list of what was made
  };
  cycle(2000);  // containers reach their size (lists that trade buffers: twice)
  cycle(2000);
  const long full = cycle(1000);
  EXPECT_EQ(cycle(1000), full);
  EXPECT_EQ(2 * cycle(500), full);
}
