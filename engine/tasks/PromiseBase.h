#pragma once
// The bookkeeping shared by tasks and routines: who awaits whom (so a cancelled or stopped
// chain can be taken down leaf first), which wait a coroutine is parked on, and which Task or
// Routine object still refers to the frame. Frames free themselves when they finish unless an
// object still wants their result; an object that goes away first leaves the coroutine running.
// A task made by a component's member coroutine is linked into that component, which ends it
// when it is destroyed.
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"  // Adopt, EndTasksOf
#include "engine/tasks/IntrusiveList.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Waits.h"

namespace engine::detail {

class CoroutineHolder;
struct PromiseBase;

// Runs at final suspension: hands control to the awaiting coroutine, or frees the frame.
std::coroutine_handle<> Finish(PromiseBase& p) noexcept;
// Destroys the suspended coroutine `leaf` and every coroutine awaiting it, leaf first.
void TearDown(PromiseBase* leaf) noexcept;
// `me` starts awaiting the running coroutine `child` (null: it was cancelled, so `me` ends too).
bool AwaitChild(PromiseBase& me, PromiseBase* child);
// `me` starts the not yet started routine `child` and awaits it.
std::coroutine_handle<> StartNested(PromiseBase& me, PromiseBase& child);
// Logs an exception nobody will see any more.
void ReportUnobserved(PromiseBase& p) noexcept;

struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
    return Finish(h.promise());
  }
  void await_resume() const noexcept {}
};

template <class A>
concept DirectAwaiter = requires(std::remove_reference_t<A>& a) {
  a.await_ready();
};
template <class A>
concept MemberCoAwait = requires(A&& a) {
  static_cast<A&&>(a).operator co_await();
};
template <class A>
concept Pollable = requires(const std::remove_reference_t<A>& a) {
  { a.IsDone() } -> std::convertible_to<bool>;
};
template <class>
inline constexpr bool kAlwaysFalse = false;

struct PromiseBase {
  std::coroutine_handle<> self;
  PromiseBase* parent = nullptr;  // the coroutine awaiting this one
  PromiseBase* child = nullptr;   // the coroutine this one awaits
  Waiter* wait = nullptr;         // the wait this one is parked on
  CoroutineHolder* holder = nullptr;
  std::exception_ptr error;
  // Set while this is a routine started on a component.
  Scheduler::Impl* registry = nullptr;
  const Component* owner = nullptr;
  // Set while this is a task owned by a component (linked in its list while it runs).
  OwnedNode<PromiseBase> ownerLink;
  const Component* taskOwner = nullptr;
  uint64_t routineId = 0;
  size_t rootIndex = 0;
  bool isRoutine = false;
  bool started = false;
  bool finished = false;
  bool stopRequested = false;  // stopped while running: ends at its next wait
  bool ownerGone = false;      // its owning component went while it ran: ends at its next wait
  bool errorObserved = false;

  void unhandled_exception() noexcept { error = std::current_exception(); }
  FinalAwaiter final_suspend() const noexcept { return {}; }

  template <class A>
  decltype(auto) await_transform(A&& a) {
    if constexpr (DirectAwaiter<A> || MemberCoAwait<A>)
      return std::forward<A>(a);
    else if constexpr (Pollable<A>)
      return DoneWait<A>(std::forward<A>(a), {});
    else
      static_assert(kAlwaysFalse<A>,
                    "not awaitable here: await a wait, a Task, a Routine or a handle with IsDone()");
  }
};

// The part of Task and Routine that owns a reference to a frame.
class CoroutineHolder {
 public:
  CoroutineHolder(const CoroutineHolder&) = delete;
  CoroutineHolder& operator=(const CoroutineHolder&) = delete;
  // The frame was destroyed under this object (cancelled, stopped, shut down).
  void Orphan() noexcept {
    p_ = nullptr;
    cancelled_ = true;
  }

 protected:
  CoroutineHolder() = default;
  explicit CoroutineHolder(PromiseBase* p) noexcept : p_(p) {
    if (p) p->holder = this;
  }
  CoroutineHolder(CoroutineHolder&& o) noexcept : p_(o.p_), cancelled_(o.cancelled_) {
    o.p_ = nullptr;
    if (p_) p_->holder = this;
  }
  CoroutineHolder& operator=(CoroutineHolder&& o) noexcept {
    if (this != &o) {
      Release();
      p_ = o.p_;
      cancelled_ = o.cancelled_;
      o.p_ = nullptr;
      if (p_) p_->holder = this;
    }
    return *this;
  }
  ~CoroutineHolder() { Release(); }
  // Lets go of the frame: frees it if finished (or never started), else leaves it running.
  void Release() noexcept;

  PromiseBase* p_ = nullptr;
  bool cancelled_ = false;
};

}  // namespace engine::detail
