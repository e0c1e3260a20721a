/*
 * Checks that work posted to the executor, from a worker or the main thread, waits in a queue and
 * runs on the main thread when a frame is run. Work posted during that run is left for the
 * following frame, and a throwing item does not stop those behind it. Tasks, by contrast, cannot
 * wait on another thread.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tasks/MainThreadExecutor.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Tasks.h"
#include "support/TestRuntime.h"

using namespace engine;
using testing_support::TestRuntime;

TEST(MainThreadExecutor, WorkPostedFromAnotherThreadRunsOnTheNextFrameOnTheMainThread) {
  TestRuntime tr;
  MainThreadExecutor& exec = tr.rt().mainThread();
  const std::thread::id mainId = std::this_thread::get_id();
  std::vector<int> order;
  std::vector<std::thread::id> ranOn;
  std::vector<long long> ranInFrame;

  std::thread worker([&] {
    EXPECT_FALSE(exec.IsMainThread());
    for (int i = 0; i < 3; ++i)
      exec.Post([&, i] {
        order.push_back(i);
        ranOn.push_back(std::this_thread::get_id());
        ranInFrame.push_back(Time::frameCount());
        // Posted while draining: waits for the next frame.
        if (i == 2) exec.Post([&] { order.push_back(99); });
      });
  });
  // Joining first means all three posts are complete and visible before the queue is inspected.
  worker.join();
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(exec.Pending(), 3u);

  tr.Frames(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  for (auto id : ranOn) EXPECT_EQ(id, mainId);
  EXPECT_EQ(ranInFrame, (std::vector<long long>{1, 1, 1}));
  tr.Frames(1);
  EXPECT_EQ(order.back(), 99);
}

TEST(MainThreadExecutor, FailingWorkIsLoggedAndTheRestStillRuns) {
  TestRuntime tr;
  LogCapture log;
  bool ran = false;
  tr.rt().mainThread().Post([] { throw std::runtime_error("callback failed"); });
  tr.rt().mainThread().Post([&] { ran = true; });
  tr.Frames(1);
  // Queued behind the throwing item, so it runs only if exceptions are caught item by item.
  EXPECT_TRUE(ran);
  EXPECT_TRUE(log.Contains("callback failed", LogLevel::Error));
}

TEST(MainThreadExecutor, ATaskWaitingOffTheMainThreadEndsWithAnError) {
  TestRuntime tr;
  LogCapture log;
  bool cancelled = false;
  std::thread worker([&] {
    auto wait = []() -> Task<> { co_await DelayFrame(1); };
    Task<> t = wait();
    // Read on the worker itself: the wait is refused and the task cancelled at once, without a
    // frame.
    cancelled = t.IsCancelled();
  });
  worker.join();
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(log.Contains("main thread", LogLevel::Error));
  EXPECT_EQ(tr.rt().scheduler().ParkedCount(), 0u);
}
