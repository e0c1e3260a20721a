#pragma once
// The common part of every wait a task or routine can park on. The awaiter lives in the
// coroutine frame for as long as the coroutine is suspended, so the scheduler only links it into
// the list of its phase: parking and resuming allocate nothing.
#include <coroutine>
#include <exception>

#include "engine/core/Phase.h"
#include "engine/core/Time.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/IntrusiveList.h"

namespace engine::detail {

struct PromiseBase;
struct Waiter;

// Parks the suspended coroutine of `p` on `w`, or ends it at once (cancelled token, stopped
// routine). Always leaves the coroutine suspended or destroyed.
bool Park(Waiter& w, PromiseBase& p);

struct Waiter {
  OwnedNode<Waiter> link;       // in the scheduler's list for `phase`
  OwnedNode<Waiter> tokenLink;  // in the cancel state of `token`
  CancellationToken token;
  PromiseBase* promise = nullptr;
  std::exception_ptr error;  // thrown by a condition while the scheduler polled it
  long long startFrame = 0;
  Phase phase;

  Waiter(Phase ph, CancellationToken t) : token(std::move(t)), phase(ph) { Own(); }
  Waiter(const Waiter& o) : token(o.token), phase(o.phase) { Own(); }
  Waiter& operator=(const Waiter&) = delete;
  virtual ~Waiter() = default;

  // Called when the wait parks, with the clocks of that moment.
  virtual void Begin(const TimeState&) {}
  // Polled by the scheduler in `phase` of each frame.
  virtual bool Ready(const TimeState& t) = 0;

  bool Cancelled() const { return token.IsCancellationRequested(); }
  CancelState* State() const { return token.state_.get(); }

  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    return Park(*this, h.promise());
  }
  void await_resume() const {
    if (error) std::rethrow_exception(error);
  }

 private:
  void Own() { link.owner = tokenLink.owner = this; }
};

}  // namespace engine::detail
