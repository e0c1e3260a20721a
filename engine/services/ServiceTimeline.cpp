/*
 * Holds delayed callbacks in an unsorted list behind one mutex and, when the main loop passes in
 * the time, runs those due one by one.
 */
#include "engine/services/ServiceTimeline.h"

#include <algorithm>

namespace engine {

ServiceTimeline::Id ServiceTimeline::Schedule(double delay, std::function<void()> work) {
  std::lock_guard lock(mutex_);
  Id id = ++nextId_;
  // A negative delay counts as zero.
  entries_.push_back({now_ + std::max(0.0, delay), id, std::move(work)});
  return id;
}

void ServiceTimeline::Cancel(Id id) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void ServiceTimeline::SetNow(double now) {
  std::lock_guard lock(mutex_);
  now_ = now;
}

double ServiceTimeline::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

size_t ServiceTimeline::Pending() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

void ServiceTimeline::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

void ServiceTimeline::RunDue(double now) {
  SetNow(now);
  for (;;) {
    std::function<void()> work;
    {
      // The lock ends before work() runs: the mutex isn't recursive, so a callback that calls
      // Schedule or Cancel would otherwise deadlock.
      std::lock_guard lock(mutex_);
      auto best = entries_.end();
      // Rescanned every round, since the last callback may have added or cancelled entries.
      for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->due <= now_ + 1e-9 &&
            (best == entries_.end() || it->due < best->due || (it->due == best->due && it->id < best->id)))
          best = it;
      if (best == entries_.end()) return;
      work = std::move(best->work);
      entries_.erase(best);
    }
    work();
  }
}

}  // namespace engine
