/*
 * Checks tasks as values: they start when called, carry a result or an exception to whoever awaits
 * or holds them, and keep running without their Task object. Small coroutines record their
 * progress in a trace or return a computed value, and the tests step a TestRuntime to finish the
 * one-frame delays. Captured logs tell exceptions that were seen from those nobody looked at.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Tasks.h"
#include "support/TestRuntime.h"

using namespace engine;
using testing_support::TestRuntime;

namespace {

Task<int> Twice(std::vector<std::string>& trace, int v) {
  trace.push_back("twice start");
  co_await DelayFrame(1);
  trace.push_back("twice end");
  co_return v * 2;
}

Task<> Caller(std::vector<std::string>& trace, int& out) {
  trace.push_back("caller start");
  out = co_await Twice(trace, 21);
  trace.push_back("caller end");
}

Task<int> Immediate(int v) { co_return v; }

Task<> Throws() {
  co_await DelayFrame(1);
  throw std::runtime_error("boom in a task");
}

// Returns 1 when the awaited exception arrives with its message intact, 0 for a different message
// and -1 when nothing is thrown.
Task<int> Rethrows() {
  try {
    co_await Throws();
  } catch (const std::runtime_error& e) {
    co_return std::string(e.what()) == "boom in a task" ? 1 : 0;
  }
  co_return -1;
}

}  // namespace

TEST(Task, StartsEagerlyAndRunsToItsFirstWait) {
  TestRuntime tr;
  std::vector<std::string> trace;
  int out = 0;
  Task<> t = Caller(trace, out);
  // Both bodies have run inside the call, down to the delay in Twice.
  EXPECT_EQ(trace, (std::vector<std::string>{"caller start", "twice start"}));
  EXPECT_FALSE(t.IsDone());
  tr.Frames(1);
  // One frame is enough for the whole chain: Twice ends with 21 * 2 = 42 and Caller resumes in
  // that same frame.
  EXPECT_EQ(trace.back(), "caller end");
  EXPECT_EQ(out, 42);
  EXPECT_TRUE(t.IsCompleted());
}

TEST(Task, CompletesSynchronouslyWithoutAWait) {
  TestRuntime tr;
  Task<int> t = Immediate(7);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.Result(), 7);
}

TEST(Task, ExceptionsReachTheAwaiter) {
  TestRuntime tr;
  LogCapture log;
  Task<int> t = Rethrows();
  tr.Frames(2);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.Result(), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(Task, ExceptionOfAForgottenTaskIsLogged) {
  TestRuntime tr;
  LogCapture log;
  Throws().Forget();
  tr.Frames(2);
  EXPECT_TRUE(log.Contains("boom in a task", LogLevel::Error));
  EXPECT_EQ(tr.rt().scheduler().ParkedCount(), 0u);
}

TEST(Task, ExceptionOfAHeldTaskIsRethrownByResult) {
  TestRuntime tr;
  LogCapture log;
  Task<> t = Throws();
  tr.Frames(1);
  ASSERT_TRUE(t.IsFaulted());
  EXPECT_THROW(t.Result(), std::runtime_error);
  // Drops the faulted task, so the check below also covers its release.
  t = Task<>();
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "an exception seen through Result is not logged again";
}

TEST(Task, DroppingTheTaskObjectLeavesTheCoroutineRunning) {
  TestRuntime tr;
  std::vector<std::string> trace;
  { Task<int> t = Twice(trace, 1); }
  tr.Frames(1);
  EXPECT_EQ(trace.back(), "twice end");
  EXPECT_EQ(tr.rt().scheduler().ParkedCount(), 0u);
}

TEST(Task, AwaitingAHeldTaskTwiceGivesItsResultEachTime) {
  TestRuntime tr;
  std::vector<std::string> trace;
  int a = 0, b = 0;
  auto both = [&]() -> Task<> {
    Task<int> inner = Twice(trace, 5);
    a = co_await inner;
    // The inner task is already done here, so the second await gives 10 again without another
    // frame; the test runs just one.
    b = co_await inner;
  };
  Task<> t = both();
  tr.Frames(1);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 10);
}

TEST(Task, AwaitedTaskWhoseObjectGoesAwayStillDeliversAndIsFreed) {
  TestRuntime tr;
  std::vector<std::string> trace;
  auto held = std::make_unique<Task<int>>(Twice(trace, 4));
  int got = 0;
  auto awaiter = [&]() -> Task<> { got = co_await *held; };
  Task<> a = awaiter();
  // The awaiter is suspended on this task, so the result 4 * 2 = 8 has to reach it from state that
  // outlives the Task object.
  held.reset();  // e.g. the component holding it was destroyed
  tr.Frames(1);
  EXPECT_EQ(got, 8);
  EXPECT_TRUE(a.IsCompleted());
}
