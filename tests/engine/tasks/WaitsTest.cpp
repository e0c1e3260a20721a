/*
 * Checks what ends each kind of wait and in which frame: delays on both clocks, frame counts,
 * phases, conditions, scene loads and objects that merely offer IsDone. Coroutines start at once
 * and stop at their wait; the tests then step a TestRuntime with chosen frame lengths and time
 * scales and compare the frame or count reached. Most of the expected numbers follow from the
 * frame length times the scale, or from a 0.02 s fixed step.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Tasks.h"
#include "support/TestRuntime.h"

using namespace engine;
using testing_support::TestRuntime;

namespace {

// Runs frames until `t` is done; the frame it finished in, or -1 if it did not within `limit`.
template <class T>
int FramesUntilDone(TestRuntime& tr, const Task<T>& t, float dt, int limit = 200) {
  // Runs a frame before the first check, so a task that is already done on entry reports 1, not 0.
  // At 0.05 s the default limit covers 10 s of real time.
  for (int i = 1; i <= limit; ++i) {
    tr.Frames(1, dt);
    if (t.IsDone()) return i;
  }
  return -1;
}

// Wraps the delay in a task, which starts it at once and gives the tests an IsDone to poll.
Task<> Wait(double ms, Clock clock) { co_await Delay(ms, clock); }

}  // namespace

TEST(Waits, DelayOnGameAndRealTime) {
  struct Case {
    float scale;
    Clock clock;
    int frames;  // of 0.05 s each until a 1 s delay ends; -1: never
  };
  // A 1 s delay takes 1 / 0.05 = 20 frames; at half scale the game clock gains 0.025 s a frame and
  // needs 40. Real time ignores the scale, even at 0.
  const Case cases[] = {
      {1.0f, Clock::Game, 20}, {1.0f, Clock::Real, 20}, {0.5f, Clock::Game, 40},
      {0.5f, Clock::Real, 20}, {0.0f, Clock::Game, -1}, {0.0f, Clock::Real, 20},
  };
  for (const Case& c : cases) {
    TestRuntime tr;
    Time::SetTimeScale(c.scale);
    Task<> t = Wait(1000, c.clock);
    EXPECT_EQ(FramesUntilDone(tr, t, 0.05f), c.frames)
        << "scale " << c.scale << (c.clock == Clock::Game ? " game" : " real");
  }
}

TEST(Waits, ZeroDelayStillYieldsOneFrame) {
  for (float scale : {1.0f, 0.0f}) {
    TestRuntime tr;
    Time::SetTimeScale(scale);
    Task<> game = Wait(0, Clock::Game);
    Task<> real = Wait(0, Clock::Real);
    EXPECT_FALSE(game.IsDone());
    EXPECT_FALSE(real.IsDone());
    tr.Frames(1);
    EXPECT_TRUE(game.IsDone()) << "scale " << scale;
    EXPECT_TRUE(real.IsDone()) << "scale " << scale;
  }
}

TEST(Waits, DelayFrameCountsFrames) {
  for (int n : {1, 2, 5}) {
    TestRuntime tr;
    // Frames already past must not count towards the delay: with n = 2 the task resumes in frame
    // 5, not 2.
    tr.Frames(3);
    long long resumedAt = 0;
    auto wait = [&](int frames) -> Task<> {
      co_await DelayFrame(frames);
      resumedAt = Time::frameCount();
    };
    Task<> t = wait(n);
    EXPECT_EQ(FramesUntilDone(tr, t, 1 / 60.0f), n);
    EXPECT_EQ(resumedAt, 3 + n);
  }
}

TEST(Waits, YieldVisitsThePhasesOfAFrameInOrder) {
  TestRuntime tr;
  std::vector<std::pair<Phase, long long>> seen;
  bool fixedDuringAfterFixedStep = false;
  auto tour = [&]() -> Task<> {
    // The phases are listed in the order a frame passes them, so each Yield finds its phase still
    // ahead and the tour fits in one frame. In another order a wait would run over into the next
    // frame.
    for (Phase p : {Phase::BeginFrame, Phase::FixedUpdate, Phase::AfterFixedStep, Phase::Update,
                    Phase::LateUpdate, Phase::EndOfFrame}) {
      co_await Yield(p);
      seen.emplace_back(p, Time::frameCount());
      // Read inside the coroutine, as the flag describes the moment of resumption and could not be
      // checked after the frame.
      if (p == Phase::AfterFixedStep) fixedDuringAfterFixedStep = Time::inFixedTimeStep();
    }
  };
  Task<> t = tour();
  tr.Frames(1, 0.02f);  // exactly one fixed step
  ASSERT_TRUE(t.IsDone());
  std::vector<std::pair<Phase, long long>> expected = {{Phase::BeginFrame, 1},     {Phase::FixedUpdate, 1},
                                                       {Phase::AfterFixedStep, 1}, {Phase::Update, 1},
                                                       {Phase::LateUpdate, 1},     {Phase::EndOfFrame, 1}};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(fixedDuringAfterFixedStep);
}

TEST(Waits, AfterFixedStepResumesOncePerStepAndNeverAtTimeScaleZero) {
  TestRuntime tr;
  int steps = 0;
  auto count = [&]() -> Task<> {
    for (;;) {
      // Yielding again from within the phase waits for the next fixed step, not the current one,
      // so two frames of three steps give exactly 6.
      co_await Yield(Phase::AfterFixedStep);
      ++steps;
    }
  };
  count().Forget();
  tr.Frames(2, 0.06f);  // three fixed steps a frame
  EXPECT_EQ(steps, 6);
  Time::SetTimeScale(0);
  tr.Frames(5, 0.06f);
  EXPECT_EQ(steps, 6);
}

TEST(Waits, WaitUntilAndWaitWhilePollEachFrame) {
  TestRuntime tr;
  bool flag = false;
  int untilResumed = 0, whileResumed = 0;
  auto until = [&]() -> Task<> {
    co_await WaitUntil([&] { return flag; });
    untilResumed = static_cast<int>(Time::frameCount());
  };
  auto whileNot = [&]() -> Task<> {
    co_await WaitWhile([&] { return !flag; });
    whileResumed = static_cast<int>(Time::frameCount());
  };
  Task<> a = until(), b = whileNot();
  tr.Frames(3);
  EXPECT_FALSE(a.IsDone());
  // Set between frames 3 and 4, so both waits must notice it in frame 4.
  flag = true;
  tr.Frames(1);
  EXPECT_EQ(untilResumed, 4);
  EXPECT_EQ(whileResumed, 4);

  // A condition that already holds does not suspend.
  Task<> c = until();
  EXPECT_TRUE(c.IsDone());
}

TEST(Waits, ConditionThatThrowsFailsTheTask) {
  TestRuntime tr;
  LogCapture log;
  int polls = 0;
  auto wait = [&]() -> Task<> {
    co_await WaitUntil([&]() -> bool {
      // The first poll comes with the await itself, before a frame has run. The count staying at 3
      // after five frames shows that a condition that threw is not polled again.
      if (++polls == 3) throw std::runtime_error("bad condition");
      return false;
    });
  };
  wait().Forget();
  tr.Frames(5);
  EXPECT_EQ(polls, 3);
  EXPECT_TRUE(log.Contains("bad condition", LogLevel::Error));
  EXPECT_EQ(tr.rt().scheduler().ParkedCount(), 0u);
}

TEST(Waits, AwaitingASceneLoadResumesWithTheSceneActive) {
  TestRuntime tr;
  // The last argument spreads the load over three frames, which the expected count of 4 below
  // rests on.
  tr.rt().scenes().Register(
      "Level", [](Scene&) { SceneObject::Create("Thing"); }, 3);
  std::string activeWhenResumed;
  bool succeeded = false;
  auto load = [&]() -> Task<> {
    SceneLoadHandle h = co_await tr.rt().scenes().LoadAsync("Level");
    succeeded = h.Status() == LoadStatus::Succeeded;
    activeWhenResumed = tr.rt().scenes().GetActiveScene()->name();
  };
  Task<> t = load();
  EXPECT_EQ(FramesUntilDone(tr, t, 1 / 60.0f, 20), 4) << "three frames of loading, then one to resume";
  EXPECT_TRUE(succeeded);
  EXPECT_EQ(activeWhenResumed, "Level");
}

TEST(Waits, AnythingWithIsDoneCanBeAwaited) {
  // Holds a pointer to the flag, so even a copy of the handle sees the change made later by the
  // test.
  struct Handle {
    const bool* done;
    bool IsDone() const { return *done; }
  };
  TestRuntime tr;
  bool done = false;
  Handle h{&done};
  auto wait = [&]() -> Task<> { co_await h; };
  Task<> t = wait();
  tr.Frames(2);
  EXPECT_FALSE(t.IsDone());
  done = true;
  tr.Frames(1);
  EXPECT_TRUE(t.IsDone());
}
