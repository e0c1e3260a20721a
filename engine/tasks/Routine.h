#pragma once
// A coroutine owned by a component. It does not run until started with
// `component->StartRoutine(routine)`, which runs it synchronously to its first wait; it ends
// when it returns, when stopped, or when its object is deactivated or destroyed (disabling the
// component alone does not stop it). A routine may await another routine (which then belongs to
// the same owner and stops with it) or a task (which lives on if the routine is stopped).
//
//   struct Blinker : Component {
//     bool lit = false;
//     RoutineHandle blinking;
//     Routine Blink(float period) {
//       for (;;) {
//         lit = !lit;
//         co_await WaitSeconds(period);  // also WaitRealSeconds, NextFrame, NextFixedStep,
//       }                                // EndOfFrame, WaitUntil, WaitWhile
//     }
//     void Start() override { blinking = StartRoutine(Blink(0.5f)); }
//     void Calm() { StopRoutine(blinking); }
//   };
//
// A member routine started on its own component may use `this` freely: it cannot outlive it.
#include <cstdint>

#include "engine/tasks/PromiseBase.h"

namespace engine {

class Routine;
class Component;

namespace detail {

struct RoutinePromise : PromiseBase {
  RoutinePromise() { isRoutine = true; }
  Routine get_return_object() noexcept;
  std::suspend_always initial_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
};

struct RoutineAwaiter {
  PromiseBase* p;
  bool await_ready() const noexcept { return !p || p->finished; }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) {
    return StartNested(h.promise(), *p);
  }
  void await_resume() const {
    if (p && p->error) {
      p->errorObserved = true;
      std::rethrow_exception(p->error);
    }
  }
};

}  // namespace detail

class [[nodiscard]] Routine : private detail::CoroutineHolder {
 public:
  using promise_type = detail::RoutinePromise;

  Routine() = default;
  Routine(Routine&&) noexcept = default;
  Routine& operator=(Routine&&) noexcept = default;
  ~Routine() = default;

  bool IsValid() const noexcept { return p_ != nullptr; }
  detail::RoutineAwaiter operator co_await() const noexcept { return {p_}; }

 private:
  friend promise_type;
  friend class Scheduler;
  explicit Routine(promise_type* p) noexcept : CoroutineHolder(p) {}
  detail::PromiseBase* Take() noexcept {
    detail::PromiseBase* p = p_;
    p_ = nullptr;
    if (p) p->holder = nullptr;
    return p;
  }
};

// Names a started routine; stays safe to use after the routine ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsValid() const noexcept { return id_ != 0; }
  explicit operator bool() const noexcept { return IsValid(); }
  // Not yet finished or stopped.
  bool IsRunning() const;
  const Component* Owner() const noexcept { return owner_; }
  bool operator==(const RoutineHandle&) const = default;

 private:
  friend class Scheduler;
  RoutineHandle(const Component* owner, uint64_t id) : owner_(owner), id_(id) {}
  const Component* owner_ = nullptr;
  uint64_t id_ = 0;
};

namespace detail {
inline Routine RoutinePromise::get_return_object() noexcept {
  self = std::coroutine_handle<RoutinePromise>::from_promise(*this);
  return Routine(this);
}
}  // namespace detail

}  // namespace engine
