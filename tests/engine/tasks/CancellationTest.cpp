/*
 * Checks that cancelling a task destroys its suspended frame instead of resuming it, and that
 * tasks awaiting it end as well. Guards and the lines after each wait write to one shared log, so
 * its contents show both which frames were destroyed, in what order, and whether any code ran past
 * a wait. The cases cancel during a wait, before it, from another task in the same phase and
 * through an awaiting parent, and finally tear down the whole runtime.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Tasks.h"
#include "support/TestRuntime.h"

using namespace engine;
using testing_support::TestRuntime;

namespace {

// Records its destruction: proof that a torn-down frame ran its locals' destructors.
struct Guard {
  // The vector must outlive every frame that holds a Guard, since the destructor writes to it. In
  // the shutdown test it therefore sits outside the runtime's scope.
  std::vector<std::string>* log;
  std::string name;
  ~Guard() { log->push_back(name); }
};

Task<int> Inner(std::vector<std::string>& log, CancellationToken token) {
  Guard g{&log, "inner"};
  // Cancellation, not time, is expected to end this wait; "inner resumed" in a log would mean that
  // the frame ran on.
  co_await Delay(10'000, Clock::Game, token);
  log.push_back("inner resumed");
  co_return 1;
}

Task<> Outer(std::vector<std::string>& log, CancellationToken token) {
  Guard g{&log, "outer"};
  // Outer hands the token on but never waits on it itself. It ends because the task it awaits was
  // cancelled and so has no int to give back.
  int v = co_await Inner(log, token);
  log.push_back("outer resumed " + std::to_string(v));
}

}  // namespace

TEST(Cancellation, EndsTheWaitingChainQuietlyLeafFirst) {
  TestRuntime tr;
  LogCapture capture;
  std::vector<std::string> log;
  CancellationSource source;
  Task<> t = Outer(log, source.Token());
  tr.Frames(3);
  EXPECT_TRUE(log.empty());
  source.Cancel();
  // Checked with no frame in between: Cancel has destroyed both frames by the time it returns.
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"})) << "both frames destroyed, innermost first";
  EXPECT_TRUE(t.IsCancelled());
  EXPECT_TRUE(t.IsDone());
  EXPECT_EQ(tr.rt().scheduler().ParkedCount(), 0u);
  source.Cancel();  // idempotent
  tr.Frames(3);
  EXPECT_EQ(log.size(), 2u);
  // Cancellation is a normal way to end, so it logs neither an error nor a warning.
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

TEST(Cancellation, EveryKindOfWaitHonoursAnAlreadyCancelledToken) {
  using Start = std::function<Task<>(CancellationToken, std::vector<std::string>&)>;
  // The lambdas capture nothing and get what they need as parameters. Parameters are kept in the
  // coroutine frame, while captures would stay in the lambda object.
  const std::vector<std::pair<const char*, Start>> waits = {
      {"Delay game",
       [](CancellationToken tk, std::vector<std::string>& log) -> Task<> {
         Guard g{&log, "gone"};
         // A delay of zero has nothing left to wait for, yet the token must still win over
         // finishing.
         co_await Delay(0, Clock::Game, tk);
         log.push_back("ran on");
       }},
      {"Delay real",
       [](CancellationToken tk, std::vector<std::string>& log) -> Task<> {
         Guard g{&log, "gone"};
         co_await Delay(0, Clock::Real, tk);
         log.push_back("ran on");
       }},
      {"DelayFrame",
       [](CancellationToken tk, std::vector<std::string>& log) -> Task<> {
         Guard g{&log, "gone"};
         co_await DelayFrame(1, tk);
         log.push_back("ran on");
       }},
      {"Yield",
       [](CancellationToken tk, std::vector<std::string>& log) -> Task<> {
         Guard g{&log, "gone"};
         co_await Yield(Phase::EndOfFrame, tk);
         log.push_back("ran on");
       }},
      {"WaitUntil (already true)",
       [](CancellationToken tk, std::vector<std::string>& log) -> Task<> {
         Guard g{&log, "gone"};
         // The condition already holds, so testing it before the token would let the task run on.
         co_await WaitUntil([] { return true; }, tk);
         log.push_back("ran on");
       }},
      {"WaitWhile",
       [](CancellationToken tk, std::vector<std::string>& log) -> Task<> {
         Guard g{&log, "gone"};
         co_await WaitWhile([] { return true; }, tk);
         log.push_back("ran on");
       }},
  };
  for (auto& [name, start] : waits) {
    TestRuntime tr;
    CancellationSource source;
    source.Cancel();
    std::vector<std::string> log;
    // The task runs up to its first wait inside this call, so "gone" is in the log before any
    // frame has passed.
    Task<> t = start(source.Token(), log);
    EXPECT_EQ(log, (std::vector<std::string>{"gone"})) << name;
    EXPECT_TRUE(t.IsCancelled()) << name;
    tr.Frames(2);
    EXPECT_EQ(log.size(), 1u) << name;
    EXPECT_EQ(tr.rt().scheduler().ParkedCount(), 0u) << name;
  }
}

TEST(Cancellation, CancellingFromATaskResumedInTheSamePhaseSkipsTheVictim) {
  TestRuntime tr;
  CancellationSource victimSource;
  std::vector<std::string> log;
  // Both lambdas are named locals because a coroutine lambda reaches its captures through the
  // lambda object, which must still exist when the task resumes.
  auto killer = [&]() -> Task<> {
    co_await DelayFrame(1);
    log.push_back("killer");
    victimSource.Cancel();
  };
  auto victim = [&](CancellationToken tk) -> Task<> {
    Guard g{&log, "victim gone"};
    co_await DelayFrame(1, tk);
    log.push_back("victim resumed");
  };
  // The killer starts waiting first and is resumed first. The victim is due in the same phase, so
  // Cancel has to take it out of a pass that is already under way.
  killer().Forget();
  victim(victimSource.Token()).Forget();
  tr.Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"killer", "victim gone"}));
}

TEST(Cancellation, ATaskAwaitingACancelledTaskEndsWithIt) {
  TestRuntime tr;
  std::vector<std::string> log;
  CancellationSource source;
  auto parent = [&]() -> Task<> {
    Guard g{&log, "parent"};
    // The parent takes no token of its own; its end comes solely from Inner being cancelled.
    co_await Inner(log, source.Token());
    log.push_back("parent resumed");
  };
  Task<> t = parent();
  source.Cancel();
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "parent"}));
  EXPECT_TRUE(t.IsCancelled());
}

TEST(Cancellation, ShutdownFreesEveryWaitingFrame) {
  std::vector<std::string> log;
  // Declared outside the block so that the handle outlives the runtime and can still be asked for
  // its state.
  Task<> held;
  {
    TestRuntime tr;
    CancellationSource never;
    held = Outer(log, never.Token());
    Inner(log, {}).Forget();
    auto forever = [&]() -> Task<> {
      Guard g{&log, "forever"};
      co_await WaitUntil([] { return false; });
    };
    forever().Forget();
    tr.Frames(2);
    EXPECT_TRUE(log.empty());
  }
  // Just the number is checked; the order in which separate chains are torn down is left open.
  EXPECT_EQ(log.size(), 4u) << "inner and outer of the held chain, the forgotten inner, forever";
  EXPECT_TRUE(held.IsCancelled());
}
