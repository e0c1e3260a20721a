#pragma once
// Work the stand-ins finish later on the main loop: "the SDK answers after its latency".
// Due work runs at the services' step of the frame, in due-time order, then in the order it
// was scheduled. Scheduling is safe from any thread; running is the main loop's.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class ServiceTimeline {
 public:
  using Id = unsigned long long;
  // Runs `work` once the service clock reaches now + delay (at the earliest the next step).
  Id Schedule(double delay, std::function<void()> work);
  void Cancel(Id id);
  // Runs everything due at `now`, including work that due work schedules for `now`.
  void RunDue(double now);
  void SetNow(double now);
  double now() const;
  size_t Pending() const;
  void Clear();

 private:
  struct Entry {
    double due;
    Id id;
    std::function<void()> work;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  double now_ = 0;
  Id nextId_ = 0;
};

}  // namespace engine
