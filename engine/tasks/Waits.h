#pragma once
// What a task or routine can wait for. Every wait resumes in a phase of the frame (see Phase):
// time, frame and condition waits in the update phase, after the components' Update.
//
//   co_await Delay(250);                          // 0.25 s of game (scaled) time
//   co_await Delay(250, Clock::Real, token);      // unscaled, ends quietly once cancelled
//   co_await DelayFrame(3);                       // three frames later
//   co_await Yield(Phase::AfterFixedStep);        // after the next physics step
//   co_await WaitUntil([&] { return door.open; });
//   co_await loadHandle;                          // anything with IsDone()
//
// Routine spellings: WaitSeconds, WaitRealSeconds, NextFrame, NextFixedStep, EndOfFrame.
#include <type_traits>
#include <utility>

#include "engine/tasks/Waiter.h"

namespace engine {

enum class Clock {
  Game,  // scaled: stands still at time scale 0
  Real,  // unscaled
};

namespace detail {

// Time waits always last at least one frame, so a wait of 0 still yields.
struct TimeWait final : Waiter {
  TimeWait(double s, Clock c, CancellationToken t)
      : Waiter(Phase::Update, std::move(t)), seconds(s), clock(c) {}
  bool await_ready() const noexcept { return false; }
  void Begin(const TimeState& t) override { until = Now(t) + seconds; }
  bool Ready(const TimeState& t) override {
    // The clocks add up float deltas; a microsecond of slack keeps 6 x 1/60 s equal to 0.1 s.
    return t.frameCount > startFrame && Now(t) + 1e-6 >= until;
  }
  double Now(const TimeState& t) const { return clock == Clock::Game ? t.time : t.unscaledTime; }
  double seconds;
  double until = 0;
  Clock clock;
};

struct FrameWait final : Waiter {
  FrameWait(int n, CancellationToken t) : Waiter(Phase::Update, std::move(t)), frames(n) {}
  bool await_ready() const noexcept { return false; }
  void Begin(const TimeState& t) override { target = t.frameCount + frames; }
  bool Ready(const TimeState& t) override { return t.frameCount >= target; }
  int frames;
  long long target = 0;
};

// Resumes at the next time the scheduler runs `phase`.
struct PhaseWait final : Waiter {
  PhaseWait(Phase ph, CancellationToken t) : Waiter(ph, std::move(t)) {}
  bool await_ready() const noexcept { return false; }
  bool Ready(const TimeState&) override { return true; }
};

// A condition that already holds does not suspend.
template <class F, bool Until>
struct PredicateWait final : Waiter {
  PredicateWait(F f, CancellationToken t) : Waiter(Phase::Update, std::move(t)), pred(std::move(f)) {}
  bool await_ready() { return !Cancelled() && static_cast<bool>(pred()) == Until; }
  bool Ready(const TimeState&) override { return static_cast<bool>(pred()) == Until; }
  F pred;
};

// Waits for anything with IsDone() (scene loads, asset handles) and hands it back.
template <class H>
struct DoneWait final : Waiter {
  DoneWait(H&& h, CancellationToken t) : Waiter(Phase::Update, std::move(t)), handle(std::forward<H>(h)) {}
  bool await_ready() { return !Cancelled() && static_cast<bool>(handle.IsDone()); }
  bool Ready(const TimeState&) override { return static_cast<bool>(handle.IsDone()); }
  H await_resume() {
    Waiter::await_resume();
    return std::forward<H>(handle);
  }
  H handle;
};

}  // namespace detail

// --- Task spellings --------------------------------------------------------------------------

inline detail::TimeWait Delay(double milliseconds, Clock clock = Clock::Game, CancellationToken token = {}) {
  return {milliseconds / 1000.0, clock, std::move(token)};
}
// Resumes in the update phase `frames` frames after the current one (at the next update phase
// for 0 or less).
inline detail::FrameWait DelayFrame(int frames = 1, CancellationToken token = {}) {
  return {frames, std::move(token)};
}
inline detail::PhaseWait Yield(Phase phase = Phase::Update, CancellationToken token = {}) {
  return {phase, std::move(token)};
}
template <class F>
detail::PredicateWait<std::decay_t<F>, true> WaitUntil(F&& pred, CancellationToken token = {}) {
  return {std::forward<F>(pred), std::move(token)};
}
template <class F>
detail::PredicateWait<std::decay_t<F>, false> WaitWhile(F&& pred, CancellationToken token = {}) {
  return {std::forward<F>(pred), std::move(token)};
}
// `co_await handle` does the same without a token.
template <class H>
detail::DoneWait<H> WaitDone(H&& handle, CancellationToken token = {}) {
  return {std::forward<H>(handle), std::move(token)};
}

// --- Routine spellings -----------------------------------------------------------------------

inline detail::TimeWait WaitSeconds(float seconds) { return {seconds, Clock::Game, {}}; }
inline detail::TimeWait WaitRealSeconds(float seconds) { return {seconds, Clock::Real, {}}; }
inline detail::FrameWait NextFrame() { return {1, {}}; }
inline detail::PhaseWait NextFixedStep() { return {Phase::AfterFixedStep, {}}; }
inline detail::PhaseWait EndOfFrame() { return {Phase::EndOfFrame, {}}; }

}  // namespace engine
