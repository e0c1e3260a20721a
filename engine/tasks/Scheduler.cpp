#include "engine/tasks/Scheduler.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tasks/Routine.h"
#include "engine/tasks/SchedulerImpl.h"

namespace engine {

using detail::ListNode;
using detail::OwnedNode;
using detail::PromiseBase;
using detail::Waiter;

namespace {
Waiter* OwnerOf(ListNode* n) { return static_cast<OwnedNode<Waiter>*>(n)->owner; }
}  // namespace

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() { Shutdown(); }

void Scheduler::Resume(Phase phase) {
  ListNode& parked = impl_->parked[Impl::Index(phase)];
  if (!parked.Linked()) return;
  const TimeState& t = Runtime::Current().time();
  // Only what was parked before this pass is due now; anything parking meanwhile goes back
  // onto `parked` and waits for the phase to come round again. Resumed code may tear down
  // any other entry of the batch: the links make that safe.
  ListNode batch;
  parked.MoveAllTo(batch);
  while (batch.Linked()) {
    ListNode* node = batch.next;
    Waiter* w = OwnerOf(node);
    node->Unlink();
    bool ready;
    try {
      ready = w->Ready(t);
    } catch (...) {
      w->error = std::current_exception();  // rethrown inside the waiting coroutine
      ready = true;
    }
    if (!ready) {
      node->LinkBefore(parked);
      continue;
    }
    w->tokenLink.Unlink();
    PromiseBase* p = w->promise;
    p->wait = nullptr;
    p->self.resume();
  }
}

void Scheduler::StopRoutinesOf(const Component* owner) {
  auto& routines = impl_->routines;
  if (routines.empty()) return;
  auto it = routines.find(owner);
  if (it == routines.end()) return;
  // Stopping one routine runs destructors that may stop others: go by id, not by pointer.
  std::vector<uint64_t> ids;
  ids.reserve(it->second.size());
  for (PromiseBase* p : it->second) ids.push_back(p->routineId);
  for (uint64_t id : ids) Stop(RoutineHandle(owner, id));
}

void Scheduler::Shutdown() {
  // Destructors of torn-down frames may start new tasks; sweep again for those, a few times.
  for (int round = 0; round < 8; ++round) {
    bool any = false;
    for (ListNode& parked : impl_->parked) {
      ListNode batch;
      parked.MoveAllTo(batch);
      while (batch.Linked()) {
        any = true;
        ListNode* node = batch.next;
        node->Unlink();
        detail::TearDown(OwnerOf(node)->promise);
      }
    }
    if (!any) break;
  }
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
  if (!routine.IsValid()) return {};
  if (routine.p_->started) {
    Log::Error("StartRoutine: that routine has already run");
    return {};
  }
  SceneObject* object = owner ? owner->gameObject() : nullptr;
  if (!object || !owner->IsAlive() || !object->activeInHierarchy()) {
    Log::Error("routine not started: object '", object ? object->name : std::string("?"), "' is inactive");
    return {};
  }
  PromiseBase* p = routine.Take();
  p->registry = impl_.get();
  p->owner = owner;
  p->routineId = ++impl_->nextRoutineId;
  auto& list = impl_->routines[owner];
  p->rootIndex = list.size();
  list.push_back(p);
  p->started = true;
  RoutineHandle handle(owner, p->routineId);
  p->self.resume();
  return handle;
}

namespace {
PromiseBase* FindRoutine(const Scheduler::Impl& impl, const Component* owner, uint64_t id) {
  auto it = impl.routines.find(owner);
  if (it == impl.routines.end()) return nullptr;
  for (PromiseBase* p : it->second)
    if (p->routineId == id) return p;
  return nullptr;
}
}  // namespace

void Scheduler::Stop(const RoutineHandle& handle) {
  if (!handle.IsValid()) return;
  if (PromiseBase* p = FindRoutine(*impl_, handle.owner_, handle.id_)) detail::StopChain(*p);
}

bool Scheduler::IsRunning(const RoutineHandle& handle) const {
  return handle.IsValid() && FindRoutine(*impl_, handle.owner_, handle.id_) != nullptr;
}

size_t Scheduler::ParkedCount() const {
  size_t n = 0;
  for (const ListNode& parked : impl_->parked)
    for (const ListNode* p = parked.next; p != &parked; p = p->next) ++n;
  return n;
}

size_t Scheduler::RoutineCount(const Component* owner) const {
  auto it = impl_->routines.find(owner);
  return it == impl_->routines.end() ? 0 : it->second.size();
}

}  // namespace engine
