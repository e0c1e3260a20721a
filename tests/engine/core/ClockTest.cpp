// The clocks, the order of one frame, and the shared random generator.
#include <gtest/gtest.h>

#include <set>

#include "Journal.h"
#include "engine/core/System.h"
#include "support/TestRuntime.h"

using namespace engine;
using testing_support::Journal;
using testing_support::TestRuntime;

namespace {

// Counts fixed steps and, once a journal is attached, notes its callbacks in it. Without a journal
// it stays silent, so a test can let it start first and log only the frame it cares about.
class Stepper : public Component {
 public:
  Journal* journal = nullptr;
  int fixedSteps = 0;
  void FixedUpdate() override {
    ++fixedSteps;
    if (journal) journal->Add("FixedUpdate");
  }
  void Update() override {
    if (journal) journal->Add("Update");
  }
  void LateUpdate() override {
    if (journal) journal->Add("LateUpdate");
  }
  void OnDestroy() override {
    if (journal) journal->Add("OnDestroy");
  }
};

// Writes the system side of a frame into the same journal as Stepper, so one list shows how the
// two interleave. The journal must be set before a frame runs, as these hooks do not check it.
class Hooks : public System {
 public:
  Journal* journal = nullptr;
  void OnBeginFrame() override { journal->Add("BeginFrame"); }
  void OnFixedStep() override { journal->Add("FixedStep"); }
  void OnAfterUpdate() override { journal->Add("AfterUpdate"); }
  void OnAfterLateUpdate() override { journal->Add("AfterLateUpdate"); }
  void OnRender() override { journal->Add("Render"); }
  void OnEndOfFrame() override { journal->Add("EndOfFrame"); }
};

TEST(Frame, RunsItsStepsInOrder) {
  Journal j;  // outlives the runtime, whose teardown still reports
  TestRuntime t;
  t.rt().GetSystem<Hooks>().journal = &j;
  auto* s = SceneObject::Create("S")->AddComponent<Stepper>();
  t.Frames(1, 0.01f);  // starts it; less than a fixed step
  // Drops what the hooks logged in the starting frame; the stepper's journal is attached only now,
  // so the list covers a single frame.
  j.lines.clear();
  s->journal = &j;
  // Destroyed before the frame, yet it still gets its callbacks in that frame: OnDestroy is
  // expected after EndOfFrame.
  Destroy(s);
  t.rt().RunFrame(0.03f);  // 0.04 s banked: two fixed steps
  EXPECT_EQ(j.lines, (std::vector<std::string>{"BeginFrame", "FixedUpdate", "FixedStep", "FixedUpdate",
                                               "FixedStep", "Update", "AfterUpdate", "LateUpdate",
                                               "AfterLateUpdate", "Render", "EndOfFrame",
                                               "OnDestroy"}));
}

TEST(Clocks, ScaledUnscaledAndFixed) {
  TestRuntime t;
  auto* s = SceneObject::Create("S")->AddComponent<Stepper>();
  t.Frames(60);  // one second
  EXPECT_EQ(Time::frameCount(), 60);
  EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
  EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-4f);
  // 1 s of game time in steps of 0.02 s.
  EXPECT_EQ(s->fixedSteps, 50);

  // The next 60 frames add 1 s of unscaled time but 0.5 s of game time: 1.5 s in all and 0.5 /
  // 0.02 = 25 fixed steps.
  Time::SetTimeScale(0.5f);
  s->fixedSteps = 0;
  t.Frames(60);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60);
  EXPECT_NEAR(Time::time(), 1.5f, 1e-4f);
  EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-4f);
  EXPECT_EQ(s->fixedSteps, 25);

  // At scale 0 game time stays at 1.5 s and no fixed step runs, while 120 frames add 2 s of
  // unscaled time.
  Time::SetTimeScale(0);
  s->fixedSteps = 0;
  t.Frames(120);
  EXPECT_EQ(s->fixedSteps, 0);
  EXPECT_NEAR(Time::time(), 1.5f, 1e-4f);
  EXPECT_NEAR(Time::unscaledTime(), 4.0f, 1e-4f);
  EXPECT_EQ(Time::deltaTime(), 0.0f);

  Time::SetTimeScale(-3);  // negative scales clamp to a standstill
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST(Clocks, LongFramesAreClampedAndFixedStepsSeeTheFixedDelta) {
  TestRuntime t;
  struct Probe : Component {
    float dtInFixed = 0;
    // Inside a fixed step deltaTime() must read 0.02, although the frame around it is 0.1 s long.
    void FixedUpdate() override { dtInFixed = Time::deltaTime(); }
  };
  auto* p = SceneObject::Create("P")->AddComponent<Probe>();
  // A frame of no length starts the probe without adding time, so the clocks below show the long
  // frame alone.
  t.rt().RunFrame(0.0f);
  t.rt().RunFrame(5.0f);  // a hitch
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(p->dtInFixed, Time::fixedDeltaTime());
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  // The real-time clock counts the clamped 0.1 s too, not the 5 s passed in.
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.1f, 1e-6f);
}

TEST(Random, IntRangeIsHalfOpen) {
  TestRuntime t;
  struct Case {
    int lo, hi;
  };
  // The upper bound is left out: {-2, 2} gives -2, -1, 0 and 1, and {10, 11} only 10.
  for (Case c : {Case{0, 3}, Case{-2, 2}, Case{10, 11}}) {
    std::set<int> seen;
    // With at most four possible values, 2000 draws are practically certain to hit each of them,
    // so the count of distinct values can be compared exactly.
    for (int i = 0; i < 2000; ++i) {
      int v = Random::Range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo);
  }
  // An empty or reversed range returns the lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  for (int i = 0; i < 1000; ++i) {
    float f = Random::Range(-1.0f, 2.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 2.0f);
    float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(Random, SameSeedSameSequence) {
  auto draw = [](uint64_t seed) {
    TestRuntime t(seed);
    std::vector<float> out;
    // Mixes whole and fractional draws, so both kinds must repeat for the sequences to match.
    for (int i = 0; i < 50; ++i) out.push_back(static_cast<float>(Random::Range(0, 1000)) + Random::value());
    return out;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
  // Reseeding restarts the sequence.
  TestRuntime t(7);
  // A range of 2^30 values makes an equal draw by chance very unlikely.
  int a = Random::Range(0, 1 << 30);
  Random::InitState(7);
  EXPECT_EQ(Random::Range(0, 1 << 30), a);
}

TEST(Log, CaptureNestsAndKeepsLevels) {
  LogCapture outer;
  {
    LogCapture inner;
    Log::Warning("careful ", 3);
    Log::Error("broken");
    EXPECT_TRUE(inner.Contains("careful 3", LogLevel::Warning));
    EXPECT_EQ(inner.Count(LogLevel::Error), 1);
  }
  Log::Info("after");
  // The outer capture also gets the two lines logged while the inner one was active, plus the one
  // after it.
  EXPECT_EQ(outer.Lines().size(), 3u);
  // Text and level must both match: the "careful" line was a warning.
  EXPECT_FALSE(outer.Contains("careful", LogLevel::Error));
}

}  // namespace
