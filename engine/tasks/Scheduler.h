#pragma once
// Resumes waiting tasks and routines at the phases of the frame, keeps the routines of each
// component, and takes every parked coroutine down when the runtime goes.
#include <cstddef>
#include <memory>

#include "engine/core/Phase.h"

namespace engine {

class Component;
class Routine;
class RoutineHandle;

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Resumes every wait that is due in this phase of the current frame. A wait parked while
  // the phase runs waits for the next time it comes round.
  void Resume(Phase phase);
  // Ends every routine that `owner` started (its object was deactivated or destroyed).
  void StopRoutinesOf(const Component* owner);
  // Destroys every waiting coroutine frame (the runtime is going away).
  void Shutdown();

  // Component::StartRoutine and friends.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  bool IsRunning(const RoutineHandle& handle) const;

  // Coroutines parked on a wait, and routines still running for `owner` (diagnostics, tests).
  size_t ParkedCount() const;
  size_t RoutineCount(const Component* owner) const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
