#include "engine/tasks/PromiseBase.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tasks/MainThreadExecutor.h"
#include "engine/tasks/SchedulerImpl.h"

namespace engine::detail {

namespace {

std::string Describe(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Routines stop together with the routines that await them; a task awaited by a routine is
// a separate operation and never inherits the stop. A task whose owner went ends too.
bool StopRequested(const PromiseBase& p) {
  if (p.ownerGone) return true;
  for (const PromiseBase* q = &p; q && q->isRoutine; q = q->parent)
    if (q->stopRequested) return true;
  return false;
}

void Unregister(PromiseBase& p) {
  Scheduler::Impl* reg = p.registry;
  if (!reg) return;
  p.registry = nullptr;
  auto it = reg->routines.find(p.owner);
  if (it == reg->routines.end()) return;
  auto& v = it->second;
  size_t i = p.rootIndex;
  if (i < v.size() && v[i] == &p) {
    v[i] = v.back();
    v[i]->rootIndex = i;
    v.pop_back();
  }
  if (v.empty()) reg->routines.erase(it);
}

}  // namespace

void ReportUnobserved(PromiseBase& p) noexcept {
  if (!p.error || p.errorObserved) return;
  p.errorObserved = true;
  Log::Error("unhandled exception in a ", p.isRoutine ? "routine" : "task", ": ", Describe(p.error));
}

void Adopt(PromiseBase& task, const Component& owner) noexcept {
  task.taskOwner = &owner;
  if (!owner.IsAlive() || owner.IsBeingDestroyed()) {
    task.ownerGone = true;
    return;
  }
  task.ownerLink.owner = &task;
  task.ownerLink.LinkBefore(const_cast<Component&>(owner).tasks_);
}

void EndTasksOf(Component& owner) noexcept {
  ListNode& tasks = owner.tasks_;
  while (tasks.Linked()) {
    ListNode* node = tasks.next;
    node->Unlink();
    PromiseBase* p = static_cast<OwnedNode<PromiseBase>*>(node)->owner;
    p->ownerGone = true;
    if (p->finished) continue;
    // Parked on a wait or awaiting another coroutine: suspended, so it goes now (with whatever
    // awaits it). Otherwise it is running right now and ends at its next wait.
    if (p->wait || p->child) TearDown(p);
  }
}

bool Park(Waiter& w, PromiseBase& p) {
  Runtime* rt = Runtime::TryCurrent();
  if (!rt) {
    Log::Error("a task waited while no engine runtime exists; it ends there");
    TearDown(&p);
    return true;
  }
  if (!rt->mainThread().IsMainThread()) {
    // The scheduler's lists are not guarded: a wait from another thread would corrupt them.
    Log::Error("a task waited on a thread other than the main thread; it ends there");
    TearDown(&p);
    return true;
  }
  if (w.Cancelled() || StopRequested(p)) {
    TearDown(&p);
    return true;
  }
  const TimeState& t = rt->time();
  w.promise = &p;
  w.startFrame = t.frameCount;
  w.Begin(t);
  p.wait = &w;
  w.link.LinkBefore(rt->scheduler().impl().parked[Scheduler::Impl::Index(w.phase)]);
  if (CancelState* s = w.State()) w.tokenLink.LinkBefore(s->waiters);
  return true;
}

void TearDown(PromiseBase* leaf) noexcept {
  // First cut the chain off from everything that can reach it, so destructors that run below
  // (and may stop, cancel or destroy other things) never find a half-destroyed frame.
  if (PromiseBase* c = leaf->child) {
    c->parent = nullptr;
    leaf->child = nullptr;
  }
  for (PromiseBase* p = leaf; p; p = p->parent) {
    if (Waiter* w = p->wait) {
      w->link.Unlink();
      w->tokenLink.Unlink();
      p->wait = nullptr;
    }
    if (p->holder) {
      p->holder->Orphan();
      p->holder = nullptr;
    }
    Unregister(*p);
  }
  // Innermost first, as an exception would unwind.
  for (PromiseBase* p = leaf; p;) {
    PromiseBase* next = p->parent;
    if (next) next->child = nullptr;
    p->parent = nullptr;
    p->self.destroy();
    p = next;
  }
}

std::coroutine_handle<> Finish(PromiseBase& p) noexcept {
  p.finished = true;
  p.ownerLink.Unlink();
  if (p.registry) {
    if (p.error && !p.parent) {
      p.errorObserved = true;
      try {
        std::rethrow_exception(p.error);
      } catch (...) {
        LogFault(p.owner, "routine");
      }
    }
    Unregister(p);
  }
  if (PromiseBase* par = p.parent) {
    p.parent = nullptr;
    par->child = nullptr;
    if (StopRequested(*par)) {
      TearDown(par);  // frees this frame too, through the object in par's frame that holds it
      return std::noop_coroutine();
    }
    return par->self;
  }
  if (!p.holder) {
    ReportUnobserved(p);
    p.self.destroy();
  }
  return std::noop_coroutine();
}

bool AwaitChild(PromiseBase& me, PromiseBase* child) {
  if (!child || StopRequested(me)) {
    TearDown(&me);
    return true;
  }
  if (child->parent) {
    Log::Error("a task can have only one awaiter at a time; the second one ends");
    TearDown(&me);
    return true;
  }
  child->parent = &me;
  me.child = child;
  return true;
}

std::coroutine_handle<> StartNested(PromiseBase& me, PromiseBase& child) {
  if (StopRequested(me)) {
    TearDown(&me);
    return std::noop_coroutine();
  }
  if (child.started) {
    Log::Error("a routine that is already running cannot be awaited; the awaiter ends");
    TearDown(&me);
    return std::noop_coroutine();
  }
  child.parent = &me;
  me.child = &child;
  child.started = true;
  return child.self;
}

void StopChain(PromiseBase& root) noexcept {
  PromiseBase* leaf = &root;
  while (leaf->child && leaf->child->isRoutine) leaf = leaf->child;
  if (!leaf->wait && !leaf->child) {
    // Running right now (it stopped itself, or something it called did).
    root.stopRequested = true;
    return;
  }
  TearDown(leaf);  // detaches an awaited task, which runs on by itself
}

void CoroutineHolder::Release() noexcept {
  PromiseBase* p = p_;
  if (!p) return;
  p_ = nullptr;
  p->holder = nullptr;
  if (p->finished || !p->started) {
    ReportUnobserved(*p);
    p->self.destroy();
  }
}

}  // namespace engine::detail
