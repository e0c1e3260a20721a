// A task made by a component's member coroutine belongs to the component: once the component is
// destroyed the task never resumes, its conditions are never polled again, and its frame is gone.
// Without that these cases read freed memory (the dev preset's ASan reports it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Tasks.h"
#include "support/TestRuntime.h"

using namespace engine;
using testing_support::TestRuntime;

namespace {

struct Trace {
  std::vector<std::string> lines;
  int polls = 0;
};

// Writes a line when the frame holding it is destroyed.
struct FrameGone {
  Trace* trace;
  std::string name;
  ~FrameGone() { trace->lines.push_back(name + " frame gone"); }
};

struct Worker : Component {
  Trace* trace = nullptr;
  bool ready = false;
  int steps = 0;  // written after each wait: a resume on a freed Worker writes freed memory

  Task<> Sleep() {
    FrameGone g{trace, "sleep"};
    co_await Delay(100);
    ++steps;
    trace->lines.push_back("sleep resumed");
  }
  Task<> Watch() {
    FrameGone g{trace, "watch"};
    co_await WaitUntil([this] {
      ++trace->polls;
      return ready;
    });
    ++steps;
    trace->lines.push_back("watch resumed");
  }
  Task<int> Work() {
    FrameGone g{trace, "work"};
    co_await Delay(100);
    ++steps;
    trace->lines.push_back("work resumed");
    co_return 1;
  }
  Routine AwaitWork() {
    FrameGone g{trace, "routine"};
    int v = co_await Work();
    steps += v;
    trace->lines.push_back("routine resumed");
  }
  // Destroys its own object while running, then waits.
  Task<> EndSelf() {
    FrameGone g{trace, "self"};
    Runtime::Current().DestroyImmediate(gameObject());
    co_await DelayFrame(1);
    ++steps;
    trace->lines.push_back("self resumed");
  }
};

Task<> Outer(Worker* w, Trace* trace) {
  FrameGone g{trace, "outer"};
  co_await w->Work();
  trace->lines.push_back("outer resumed");
}

struct OneWorker {
  TestRuntime t;
  Trace trace;
  Worker* worker;
  OneWorker() {
    worker = SceneObject::Create("W")->AddComponent<Worker>();
    worker->trace = &trace;
  }
};

}  // namespace

TEST(TaskOwnership, AMemberTaskEndsWithItsComponent) {
  struct Case {
    const char* name;
    void (*start)(Worker&);
    std::vector<std::string> lines;  // once the object is destroyed and a few frames passed
  };
  const Case cases[] = {
      {"waiting on Delay", [](Worker& w) { w.Sleep().Forget(); }, {"sleep frame gone"}},
      {"waiting on WaitUntil", [](Worker& w) { w.Watch().Forget(); }, {"watch frame gone"}},
      {"awaited by a routine of the component",
       [](Worker& w) { w.StartRoutine(w.AwaitWork()); },
       {"work frame gone", "routine frame gone"}},
      {"awaited by a task nobody owns",
       [](Worker& w) { Outer(&w, w.trace).Forget(); },
       {"work frame gone", "outer frame gone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneWorker s;
    c.start(*s.worker);
    s.t.Frames(1);
    int pollsBefore = s.trace.polls;
    Destroy(s.worker->gameObject());
    s.t.Frames(1);
    EXPECT_EQ(s.trace.lines, c.lines) << "ended quietly with the component, frames destroyed";
    s.worker = nullptr;
    s.trace.lines.clear();
    s.t.Frames(12, 0.05f);
    EXPECT_TRUE(s.trace.lines.empty()) << "nothing resumes afterwards";
    EXPECT_LE(s.trace.polls, pollsBefore + 1) << "a dead owner's condition is not polled";
    EXPECT_EQ(s.t.rt().scheduler().ParkedCount(), 0u);
  }
}

TEST(TaskOwnership, ConditionIsNeverPolledOnceTheComponentIsGone) {
  OneWorker s;
  s.worker->Watch().Forget();
  s.t.Frames(3);
  EXPECT_EQ(s.trace.polls, 4) << "once on the first wait, then once a frame";
  s.t.rt().DestroyImmediate(s.worker);  // the component alone; the object stays
  int polls = s.trace.polls;
  s.t.Frames(5);
  EXPECT_EQ(s.trace.polls, polls);
  EXPECT_EQ(s.trace.lines, (std::vector<std::string>{"watch frame gone"}));
}

TEST(TaskOwnership, ATaskThatDestroysItsOwnerEndsAtItsNextWait) {
  OneWorker s;
  Task<> task = s.worker->EndSelf();
  EXPECT_TRUE(task.IsCancelled());
  EXPECT_EQ(s.trace.lines, (std::vector<std::string>{"self frame gone"}));
  s.t.Frames(3);
  EXPECT_EQ(s.trace.lines.size(), 1u);
}

TEST(TaskOwnership, ATaskStartedWhileItsOwnerIsDestroyedEndsAtItsFirstWait) {
  OneWorker s;
  struct Starter : Component {
    Worker* w = nullptr;
    void OnDestroy() override { w->Sleep().Forget(); }
  };
  // Starter's OnDestroy starts a task on the Worker destroyed just before it; Late's starts one
  // on itself.
  auto* starter = s.worker->gameObject()->AddComponent<Starter>();
  starter->w = s.worker;
  struct Late : Worker {
    void OnDestroy() override { Sleep().Forget(); }
  };
  auto* late = s.worker->gameObject()->AddComponent<Late>();
  late->trace = &s.trace;
  Destroy(s.worker->gameObject());
  s.t.Frames(1);
  EXPECT_EQ(s.trace.lines, (std::vector<std::string>{"sleep frame gone", "sleep frame gone"}));
  s.t.Frames(12, 0.05f);
  EXPECT_EQ(s.trace.lines.size(), 2u);
}

TEST(TaskOwnership, DeactivationDoesNotEndAMemberTask) {
  OneWorker s;
  s.worker->Sleep().Forget();
  s.worker->gameObject()->SetActive(false);
  s.t.Frames(12, 0.05f);
  EXPECT_EQ(s.trace.lines, (std::vector<std::string>{"sleep resumed", "sleep frame gone"}));
  EXPECT_EQ(s.worker->steps, 1);
}
