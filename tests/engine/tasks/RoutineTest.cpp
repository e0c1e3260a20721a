/*
 * Drives routines started on a component through their whole life: start, wait, nesting, stop,
 * exception and the loss of their object. A test creates a TestRuntime before its scene objects,
 * starts coroutines with StartRoutine, steps time with Frames and compares counters or a string
 * log with what should have happened by then. Guard locals inside the coroutines write to that log
 * on destruction, so its order shows when and in which order coroutine frames are freed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Tasks.h"
#include "support/TestRuntime.h"

using namespace engine;
using testing_support::TestRuntime;

namespace {

struct Host : Component {};

// Lives as a local in a coroutine, so the destructor runs both when the body finishes and when a
// suspended frame is destroyed from outside. It keeps a bare pointer, so the log must outlive the
// frame.
struct Guard {
  std::vector<std::string>* log;
  std::string name;
  ~Guard() { log->push_back(name); }
};

// Has no exit of its own: it ends when its suspended frame is destroyed, which the guard records.
// Starting it stops at the first wait with ticks still 0; after that it adds one per frame. Both
// arguments are references and must outlive the routine.
Routine Ticker(int& ticks, std::vector<std::string>& log) {
  Guard g{&log, "ticker gone"};
  for (;;) {
    co_await NextFrame();
    ++ticks;
  }
}

Host* MakeHost(const char* name = "host", Transform* parent = nullptr) {
  return SceneObject::Create(name, parent)->AddComponent<Host>();
}

}  // namespace

TEST(Routine, StartsSynchronouslyAndWaitsAsAsked) {
  using Body = std::function<Routine(bool&)>;
  struct Case {
    const char* name;
    float scale;
    Body body;
    int frames;  // of 0.05 s until the wait ends; -1: never
  };
  // Game waits count scaled time: at scale 0.5 a 0.05 s frame adds 0.025 s, so 0.5 s takes 20
  // frames, while the real-time wait takes 10.
  const Case cases[] = {
      {"WaitSeconds at half speed", 0.5f,
       [](bool& d) -> Routine {
         co_await WaitSeconds(0.5f);
         d = true;
       },
       20},
      {"WaitRealSeconds at half speed", 0.5f,
       [](bool& d) -> Routine {
         co_await WaitRealSeconds(0.5f);
         d = true;
       },
       10},
      {"WaitSeconds at time scale 0", 0.0f,
       [](bool& d) -> Routine {
         co_await WaitSeconds(0.1f);
         d = true;
       },
       -1},
      {"WaitSeconds(0)", 1.0f,
       [](bool& d) -> Routine {
         // A zero wait still suspends: the routine is running after StartRoutine returns and ends
         // one frame later.
         co_await WaitSeconds(0);
         d = true;
       },
       1},
      {"WaitRealSeconds(0)", 1.0f,
       [](bool& d) -> Routine {
         co_await WaitRealSeconds(0);
         d = true;
       },
       1},
      {"NextFrame", 1.0f,
       [](bool& d) -> Routine {
         co_await NextFrame();
         d = true;
       },
       1},
      {"NextFixedStep", 1.0f,
       [](bool& d) -> Routine {
         // A 0.05 s frame is longer than one 0.02 s fixed step, so the first frame already resumes
         // it. At time scale 0 no fixed step comes and the wait stays open.
         co_await NextFixedStep();
         d = true;
       },
       1},
      {"NextFixedStep at time scale 0", 0.0f,
       [](bool& d) -> Routine {
         co_await NextFixedStep();
         d = true;
       },
       -1},
      {"EndOfFrame", 1.0f,
       [](bool& d) -> Routine {
         co_await EndOfFrame();
         d = true;
       },
       1},
  };
  for (const Case& c : cases) {
    TestRuntime tr;
    Time::SetTimeScale(c.scale);
    Host* host = MakeHost();
    bool done = false, ranBeforeWait = false;
    // The flag is set ahead of the first await, so finding it true right after StartRoutine proves
    // the body began inside that call. The case body then runs nested, and the wrapper ends with
    // it.
    auto wrapper = [&]() -> Routine {
      ranBeforeWait = true;
      co_await c.body(done);
    };
    RoutineHandle h = host->StartRoutine(wrapper());
    EXPECT_TRUE(ranBeforeWait) << c.name;
    EXPECT_TRUE(h.IsRunning()) << c.name;
    int frames = -1;
    // The first frame in which done is seen ends the loop, so a wait that ends too early fails as
    // well as one that ends late. A case expected to wait forever gets 100 frames, 5 s of real
    // time.
    for (int i = 1; i <= 100 && frames < 0; ++i) {
      tr.Frames(1, 0.05f);
      if (done) frames = i;
    }
    EXPECT_EQ(frames, c.frames) << c.name;
    EXPECT_EQ(h.IsRunning(), c.frames < 0) << c.name;
  }
}

TEST(Routine, EndsOnDeactivationButNotOnDisable) {
  std::vector<std::string> log;  // outlives the runtime, which may still free frames
  TestRuntime tr;
  SceneObject* parent = SceneObject::Create("parent");
  Host* host = MakeHost("child", &parent->transform());
  int ticks = 0;
  host->StartRoutine(Ticker(ticks, log));

  host->SetEnabled(false);
  tr.Frames(2);
  EXPECT_EQ(ticks, 2) << "a disabled component keeps its routines";

  parent->SetActive(false);  // deactivates the child in the hierarchy
  EXPECT_EQ(log, (std::vector<std::string>{"ticker gone"}));
  EXPECT_EQ(tr.rt().scheduler().RoutineCount(host), 0u);
  parent->SetActive(true);
  host->SetEnabled(true);
  tr.Frames(2);
  EXPECT_EQ(ticks, 2) << "a stopped routine does not come back with its object";
}

TEST(Routine, EndsWhenItsObjectIsDestroyed) {
  std::vector<std::string> log;
  TestRuntime tr;
  Host* host = MakeHost();
  int ticks = 0;
  host->StartRoutine(Ticker(ticks, log));
  tr.Frames(1);
  Destroy(host->gameObject());
  EXPECT_TRUE(log.empty()) << "destroy takes effect at the end of the frame";
  tr.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"ticker gone"}));
  // Taken after the object is gone, so the test does not depend on whether the routine still
  // ticked in the frame that destroyed it.
  int after = ticks;
  tr.Frames(2);
  EXPECT_EQ(ticks, after);
  EXPECT_EQ(tr.rt().scheduler().ParkedCount(), 0u);
}

TEST(Routine, StopRoutineAndStopAllRoutines) {
  std::vector<std::string> log;
  TestRuntime tr;
  Host* host = MakeHost("a");
  Host* other = MakeHost("b");
  int ta = 0, tb = 0, tc = 0;
  RoutineHandle a = host->StartRoutine(Ticker(ta, log));
  RoutineHandle b = host->StartRoutine(Ticker(tb, log));
  other->StartRoutine(Ticker(tc, log));

  other->StopRoutine(a);  // not its routine
  EXPECT_TRUE(a.IsRunning());
  host->StopRoutine(a);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  host->StopRoutine(a);  // a stale handle is harmless
  tr.Frames(1);
  // Routine a was stopped before a frame ran, so it never got past its first wait.
  EXPECT_EQ(ta, 0);
  EXPECT_EQ(tb, 1);

  host->StopAllRoutines();
  EXPECT_FALSE(b.IsRunning());
  tr.Frames(1);
  EXPECT_EQ(tb, 1);
  EXPECT_EQ(tc, 2) << "other components keep theirs";
  // The guards of a and b have logged; the one on the other host is still alive in its suspended
  // frame.
  EXPECT_EQ(log.size(), 2u);
}

TEST(Routine, DeactivatingItsOwnObjectEndsItAtTheNextWait) {
  std::vector<std::string> log;
  TestRuntime tr;
  Host* host = MakeHost();
  // The closure is a named local because captures of a lambda coroutine live in the closure
  // object, not in the coroutine frame. A temporary would be gone by the time the body resumes and
  // uses them.
  auto self = [&]() -> Routine {
    Guard g{&log, "gone"};
    co_await NextFrame();
    // The routine is running here, and a coroutine may be destroyed only while suspended. So the
    // body goes on to its next wait, where it is freed without being resumed.
    host->gameObject()->SetActive(false);
    log.push_back("after deactivation");
    co_await NextFrame();
    log.push_back("resumed");
  };
  host->StartRoutine(self());
  tr.Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"after deactivation", "gone"}));
  EXPECT_EQ(tr.rt().scheduler().ParkedCount(), 0u);
}

TEST(Routine, NestedRoutineThatDeactivatesItsObjectEndsTheOuterOneOnReturn) {
  std::vector<std::string> log;
  TestRuntime tr;
  Host* host = MakeHost();
  auto inner = [&]() -> Routine {
    co_await NextFrame();
    host->gameObject()->SetActive(false);
    log.push_back("inner returns");
  };
  auto outer = [&]() -> Routine {
    Guard g{&log, "outer gone"};
    // The inner body runs to its end after the deactivation, but control does not come back to the
    // outer one: its frame is destroyed at this await, so "outer resumed" is not logged.
    co_await inner();
    log.push_back("outer resumed");
  };
  host->StartRoutine(outer());
  tr.Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"inner returns", "outer gone"}));
  EXPECT_EQ(tr.rt().scheduler().RoutineCount(host), 0u);
}

TEST(Routine, NestedRoutinesRunInOrderAndStopTogether) {
  std::vector<std::string> log;
  TestRuntime tr;
  Host* host = MakeHost();
  auto inner = [&](int frames) -> Routine {
    Guard g{&log, "inner gone"};
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    log.push_back("inner done");
  };
  auto outer = [&]() -> Routine {
    Guard g{&log, "outer gone"};
    co_await inner(1);
    log.push_back("outer after first");
    co_await inner(100);
    log.push_back("outer after second");
  };
  host->StartRoutine(outer());
  tr.Frames(2);
  // Frame 1 finishes inner(1), whose locals die before the outer body continues. The outer then
  // starts inner(100) in the same frame and is left waiting on it.
  EXPECT_EQ(log, (std::vector<std::string>{"inner done", "inner gone", "outer after first"}));
  log.clear();
  host->gameObject()->SetActive(false);
  // Destruction goes from the innermost routine outwards, and neither "done" nor "after second" is
  // logged.
  EXPECT_EQ(log, (std::vector<std::string>{"inner gone", "outer gone"}));
}

TEST(Routine, TasksOutliveTheComponentThatStartedThem) {
  std::vector<std::string> log;
  TestRuntime tr;
  Host* host = MakeHost();
  auto work = [&](int frames) -> Task<int> {
    for (int i = 0; i < frames; ++i) co_await DelayFrame(1);
    log.push_back("task done");
    co_return frames;
  };
  auto waiter = [&]() -> Routine {
    Guard g{&log, "routine gone"};
    int n = co_await work(3);
    log.push_back("routine got " + std::to_string(n));
  };
  host->StartRoutine(waiter());
  // A second, independent task beside the one the routine awaits. Both need three frames, so frame
  // 3 must log "task done" twice although the awaiting routine died at the end of frame 2.
  work(3).Forget();
  tr.Frames(1);
  Destroy(host->gameObject());
  tr.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"routine gone"}));
  tr.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"routine gone", "task done", "task done"}));
  EXPECT_EQ(tr.rt().scheduler().ParkedCount(), 0u);
}

TEST(Routine, StartOnAnInactiveObjectIsRefused) {
  TestRuntime tr;
  LogCapture log;
  Host* host = MakeHost("sleeper");
  host->gameObject()->SetActive(false);
  bool ran = false;
  auto body = [&]() -> Routine {
    ran = true;
    co_return;
  };
  // Calling body() alone runs nothing, since a Routine starts suspended; ran stays false because
  // the refused start does not resume it.
  RoutineHandle h = host->StartRoutine(body());
  EXPECT_FALSE(h.IsValid());
  EXPECT_FALSE(ran);
  EXPECT_TRUE(log.Contains("sleeper", LogLevel::Error));
}

TEST(Routine, AnExceptionEndsTheRoutineAndIsLogged) {
  TestRuntime tr;
  LogCapture log;
  Host* host = MakeHost("thrower");
  auto body = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("routine broke");
  };
  RoutineHandle h = host->StartRoutine(body());
  tr.Frames(1);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.Contains("routine broke", LogLevel::Error));
  // The log names the host object as well as the exception text, so a failure can be traced to its
  // object.
  EXPECT_TRUE(log.Contains("thrower", LogLevel::Error));
}
