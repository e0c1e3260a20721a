/*
 * Runs posted work one item at a time on its own thread, with one mutex guarding the queue and
 * both flags.
 */
#include "engine/services/AdCallbackThread.h"

namespace engine {

AdCallbackThread::AdCallbackThread() : thread_([this] { Run(); }) {}

AdCallbackThread::~AdCallbackThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void AdCallbackThread::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void AdCallbackThread::WaitIdle() {
  std::unique_lock lock(mutex_);
  // busy_ covers the item already taken off the queue, which an empty queue alone would miss.
  idle_.wait(lock, [this] { return (queue_.empty() && !busy_) || stop_; });
}

void AdCallbackThread::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) break;
    auto work = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    // Unlocked while the work runs, so that it can itself call Post.
    lock.unlock();
    work();
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

}  // namespace engine
