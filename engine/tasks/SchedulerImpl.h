#pragma once
// The scheduler's state, shared by the scheduler and the coroutine bookkeeping.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/tasks/PromiseBase.h"
#include "engine/tasks/Scheduler.h"

namespace engine {

struct Scheduler::Impl {
  static constexpr int kPhases = static_cast<int>(Phase::EndOfFrame) + 1;
  static int Index(Phase p) { return static_cast<int>(p); }

  detail::ListNode parked[kPhases];  // OwnedNode<Waiter>, in parking order
  // Root routines by owner; each promise knows its index for O(1) removal.
  std::unordered_map<const Component*, std::vector<detail::PromiseBase*>> routines;
  uint64_t nextRoutineId = 0;
};

namespace detail {
// A routine chain stopped from outside: taken down now if parked, else at its next wait.
void StopChain(PromiseBase& root) noexcept;
}  // namespace detail

}  // namespace engine
