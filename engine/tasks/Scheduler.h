#pragma once
// Resumes waiting tasks and routines at the phases of the frame.
#include <memory>

#include "engine/core/Phase.h"

namespace engine {

class Component;

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Resumes every wait that is due in this phase of the current frame.
  void Resume(Phase phase);
  // Ends every routine that `owner` started (its object was deactivated or destroyed).
  void StopRoutinesOf(const Component* owner);
  // Destroys every waiting coroutine frame (the runtime is going away).
  void Shutdown();

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
