#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A clock that moves only when the pacer sleeps (or the test says so), and counts its reads.
struct FakeClock {
  double now = 100;
  int reads = 0;
  std::vector<double> sleeps;
  app::FramePacer Pacer() {
    return app::FramePacer([this] { return ++reads, now; }, [this](double s) { sleeps.push_back(s), now += s; });
  }
};

TEST(FramePacer, SwapIntervalReachesTheTargetWhereTheRefreshIsAMultipleOfIt) {
  struct Case {
    int refresh, target;
    bool vsync;
    int interval;
  } cases[] = {
      {120, 60, true, 2}, {60, 60, true, 1}, {144, 72, true, 2}, {240, 60, true, 4}, {120, 30, true, 4},
      {144, 60, true, 1},  // not a multiple: one refresh a frame, the pacer sleeps the rest
      {60, 120, true, 1}, {0, 60, true, 1}, {120, -1, true, 2},  // no target: 60
      {120, 60, false, 0},
  };
  for (const Case& c : cases) {
    FakeClock clock;
    app::FramePacer pacer = clock.Pacer();
    pacer.SetDisplay(c.refresh, c.vsync);
    EXPECT_EQ(pacer.SwapInterval(c.target), c.interval) << c.refresh << " Hz, " << c.target << " fps";
  }
}

TEST(FramePacer, SleepsOnceForWhatIsLeftAndNeverSpins) {
  FakeClock clock;
  app::FramePacer pacer = clock.Pacer();
  pacer.SetDisplay(144, true);  // 60 is no divisor of 144: the pacer holds the frame
  pacer.Tick();
  clock.now += 0.004;  // the frame's work
  clock.reads = 0;
  pacer.WaitForNextFrame(60);
  ASSERT_EQ(clock.sleeps.size(), 1u);
  EXPECT_NEAR(clock.sleeps[0], 1.0 / 60 - 0.004, 1e-9) << "to the end of the frame, with no millisecond held back";
  EXPECT_EQ(clock.reads, 1) << "one look at the clock, no polling";

  // A frame that ran over its time does not wait at all.
  EXPECT_NEAR(pacer.Tick(), 1.0 / 60, 1e-9);
  clock.now += 0.03;
  pacer.WaitForNextFrame(60);
  EXPECT_EQ(clock.sleeps.size(), 1u);
}

TEST(FramePacer, LeavesTheWaitToTheSwapWhenTheIntervalPacesFrames) {
  for (int refresh : {60, 120}) {
    FakeClock clock;
    app::FramePacer pacer = clock.Pacer();
    pacer.SetDisplay(refresh, true);
    pacer.Tick();
    clock.now += 0.002;
    pacer.WaitForNextFrame(60);
    EXPECT_TRUE(clock.sleeps.empty()) << refresh << " Hz";
  }
  // Without vsync the pacer holds every frame to the target.
  FakeClock clock;
  app::FramePacer pacer = clock.Pacer();
  pacer.SetDisplay(120, false);
  pacer.Tick();
  pacer.WaitForNextFrame(30);
  ASSERT_EQ(clock.sleeps.size(), 1u);
  EXPECT_NEAR(clock.sleeps[0], 1.0 / 30, 1e-9);
}

}  // namespace
