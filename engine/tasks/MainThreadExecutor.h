#pragma once
// A thread-safe queue of work drained on the main loop at the start of each frame: the only
// way a callback from another thread reaches game state.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadExecutor {
 public:
  MainThreadExecutor() : mainThread_(std::this_thread::get_id()) {}
  // Safe from any thread.
  void Post(std::function<void()> work);
  // Runs what was queued before the call; work queued meanwhile waits for the next drain.
  void Drain();
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::thread::id mainThread_;
};

}  // namespace engine
