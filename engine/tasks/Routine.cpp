/*
 * Forwards a component's routine calls to the current runtime's scheduler, which keeps running
 * routines by owner.
 */
#include "engine/tasks/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine {

RoutineHandle Component::StartRoutine(Routine routine) {
  return Runtime::Current().scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  // A handle started by another component, or an empty one, is ignored here.
  if (handle.Owner() == this) Runtime::Current().scheduler().Stop(handle);
}

void Component::StopAllRoutines() { Runtime::Current().scheduler().StopRoutinesOf(this); }

bool RoutineHandle::IsRunning() const {
  Runtime* rt = Runtime::TryCurrent();
  return rt && rt->scheduler().IsRunning(*this);
}

}  // namespace engine
