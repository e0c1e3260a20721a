#include "engine/tasks/Scheduler.h"

namespace engine {

struct Scheduler::Impl {};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() = default;
void Scheduler::Resume(Phase) {}
void Scheduler::StopRoutinesOf(const Component*) {}
void Scheduler::Shutdown() {}

}  // namespace engine
