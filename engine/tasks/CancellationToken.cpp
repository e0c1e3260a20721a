#include "engine/tasks/CancellationToken.h"

#include "engine/tasks/PromiseBase.h"

namespace engine {

void CancellationSource::Cancel() {
  if (!state_ || state_->cancelled) return;
  // What is torn down below may own this source; keep the state alive by ourselves.
  std::shared_ptr<detail::CancelState> state = state_;
  state->cancelled = true;
  while (state->waiters.Linked()) {
    auto* node = static_cast<detail::OwnedNode<detail::Waiter>*>(state->waiters.next);
    node->Unlink();
    detail::TearDown(node->owner->promise);
  }
}

}  // namespace engine
