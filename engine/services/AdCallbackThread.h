#pragma once
// The ad network's own callback thread: its callbacks arrive here, off the main loop, as a
// real SDK's do. The services release queued callbacks at one point of the frame and wait for
// them, so a run stays deterministic although the callbacks really run on another thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class AdCallbackThread {
 public:
  AdCallbackThread();
  ~AdCallbackThread();  // drops what is still queued and joins
  AdCallbackThread(const AdCallbackThread&) = delete;
  AdCallbackThread& operator=(const AdCallbackThread&) = delete;

  void Post(std::function<void()> work);
  // Blocks until everything posted so far has run (callbacks may post more; those run too).
  void WaitIdle();
  std::thread::id id() const { return thread_.get_id(); }

 private:
  void Run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine
