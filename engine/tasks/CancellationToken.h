#pragma once
// Cooperative cancellation of waits. A source hands out tokens; cancelling it ends, at once and
// quietly, every task or routine that is waiting with one of its tokens (their frames are
// destroyed, so destructors of their locals run, and no exception is thrown). A wait that starts
// with an already cancelled token ends the same way. Main thread only.
#include <memory>

#include "engine/tasks/IntrusiveList.h"

namespace engine {

namespace detail {
struct Waiter;
struct CancelState {
  bool cancelled = false;
  ListNode waiters;  // OwnedNode<Waiter> of the waits parked with this state
};
}  // namespace detail

class CancellationToken {
 public:
  // A token that never cancels.
  CancellationToken() = default;

  bool IsCancellationRequested() const { return state_ && state_->cancelled; }
  bool CanBeCanceled() const { return state_ != nullptr; }
  static CancellationToken None() { return {}; }

 private:
  friend class CancellationSource;
  friend struct detail::Waiter;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::CancelState> state_;
};

class CancellationSource {
 public:
  CancellationSource() : state_(std::make_shared<detail::CancelState>()) {}
  // Dropping a source does not cancel: its tokens simply never fire.
  ~CancellationSource() = default;
  CancellationSource(CancellationSource&&) noexcept = default;
  CancellationSource& operator=(CancellationSource&&) noexcept = default;
  CancellationSource(const CancellationSource&) = delete;
  CancellationSource& operator=(const CancellationSource&) = delete;

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const { return state_ && state_->cancelled; }
  // Ends every wait parked with this source's tokens. Idempotent.
  void Cancel();

 private:
  std::shared_ptr<detail::CancelState> state_;
};

}  // namespace engine
