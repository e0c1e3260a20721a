/*
 * Collects work under a mutex and runs it in posting order, a batch at a time.
 */
#include "engine/tasks/MainThreadExecutor.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

void MainThreadExecutor::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
}

void MainThreadExecutor::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Taking the batch out lets work run unlocked, so it can call Post without deadlocking.
    batch.swap(queue_);
  }
  for (auto& w : batch) {
    try {
      w();
    } catch (const std::exception& e) {
      Log::Error("main-thread work failed: ", e.what());
    }
  }
}

size_t MainThreadExecutor::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace engine
