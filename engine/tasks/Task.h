#pragma once
// An asynchronous operation as a coroutine. A task starts at once and runs synchronously to its
// first wait; then it is resumed by the scheduler. Await it from another task or routine
// (`T v = co_await Load();`), or let it run on its own with `Forget()`: an exception escaping a
// task nobody awaits is logged as an error. Dropping the Task object never stops the coroutine.
// A task that awaits a cancelled task ends with it, quietly.
//
//   Task<int> CountDown(CancellationToken token) {
//     for (int i = 3; i > 0; --i) co_await Delay(1000, Clock::Game, token);
//     co_return 42;
//   }
//   CountDown(source.Token()).Forget();
//
// A task made by a member coroutine of a component belongs to that component: when the component
// is destroyed the task ends quietly (its frame is destroyed, its conditions are never polled
// again), so its body may use `this` after every wait without checking. The same holds for a
// coroutine whose first parameter is a component reference. A lambda coroutine is owned by
// nobody: call a member coroutine from it instead.
//
//   struct Door : Component {
//     Task<> Open() {                 // owned by this Door
//       co_await Delay(500);
//       angle = 90;                   // never runs once the Door is gone
//     }
//   };
//
// Parameters are copied into the frame, but a lambda coroutine keeps its captures in the lambda
// object: keep that alive while the task runs, or pass what the task needs as parameters.
#include <concepts>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/tasks/PromiseBase.h"

namespace engine {

template <class T = void>
class Task;

namespace detail {

// The implicit object of a member coroutine comes first among the promise's arguments (GCC
// deduces it as a reference type). A lambda's closure is still incomplete inside its own body:
// it is never a component, and asking whether it derives from one would not compile.
template <class T>
concept CompleteType = requires { sizeof(T); };
template <class Self>
concept OwningComponent = CompleteType<std::remove_cvref_t<Self>> &&
                          std::derived_from<std::remove_cvref_t<Self>, Component>;

template <class T>
struct TaskPromise : PromiseBase {
  TaskPromise() = default;
  template <OwningComponent Self, class... A>
  explicit TaskPromise(Self& owner, A&...) noexcept {
    Adopt(*this, owner);
  }
  std::optional<T> value;
  Task<T> get_return_object() noexcept;
  std::suspend_never initial_suspend() const noexcept { return {}; }
  template <class U = T>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};

template <>
struct TaskPromise<void> : PromiseBase {
  TaskPromise() = default;
  template <OwningComponent Self, class... A>
  explicit TaskPromise(Self& owner, A&...) noexcept {
    Adopt(*this, owner);
  }
  Task<void> get_return_object() noexcept;
  std::suspend_never initial_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
};

template <class T>
struct TaskAwaiter {
  TaskPromise<T>* p;
  bool cancelled;
  bool move;

  bool await_ready() const noexcept { return !cancelled && (!p || p->finished); }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    return AwaitChild(h.promise(), p);
  }
  T await_resume() {
    if (!p) {
      if constexpr (std::is_void_v<T>)
        return;
      else
        throw std::logic_error("awaiting an empty task");
    }
    // The Task object went away while it was awaited: the finished frame is ours to free.
    struct Free {
      PromiseBase* p;
      bool on;
      ~Free() {
        if (on) p->self.destroy();
      }
    } free{p, p->holder == nullptr};
    if (p->error) {
      p->errorObserved = true;
      std::rethrow_exception(p->error);
    }
    if constexpr (!std::is_void_v<T>) {
      if (move) return std::move(*p->value);
      return *p->value;
    }
  }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task : private detail::CoroutineHolder {
 public:
  using promise_type = detail::TaskPromise<T>;

  // An empty task: done, nothing to await.
  Task() = default;
  Task(Task&&) noexcept = default;
  Task& operator=(Task&&) noexcept = default;
  ~Task() = default;

  bool IsValid() const noexcept { return p_ != nullptr; }
  // Finished, cancelled, forgotten or empty.
  bool IsDone() const noexcept { return !p_ || p_->finished; }
  bool IsCompleted() const noexcept { return p_ && p_->finished && !p_->error; }
  bool IsFaulted() const noexcept { return p_ && p_->finished && p_->error; }
  bool IsCancelled() const noexcept { return cancelled_; }

  // The value of a finished task (rethrows what escaped it); a logic error before it finished.
  decltype(auto) Result() {
    promise_type* p = promise();
    if (!p || !p->finished)
      throw std::logic_error(cancelled_ ? "task was cancelled" : "task has not finished");
    if (p->error) {
      p->errorObserved = true;
      std::rethrow_exception(p->error);
    }
    if constexpr (!std::is_void_v<T>) return (*p->value);
  }

  // Lets the task run on by itself; its frame is freed when it ends.
  void Forget() noexcept { Release(); }

  // Awaiting an lvalue copies the result; awaiting a temporary moves it.
  detail::TaskAwaiter<T> operator co_await() & noexcept { return {promise(), cancelled_, false}; }
  detail::TaskAwaiter<T> operator co_await() && noexcept { return {promise(), cancelled_, true}; }

 private:
  friend promise_type;
  explicit Task(promise_type* p) noexcept : CoroutineHolder(p) {}
  promise_type* promise() const noexcept { return static_cast<promise_type*>(p_); }
};

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
  self = std::coroutine_handle<TaskPromise>::from_promise(*this);
  started = true;
  return Task<T>(this);
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
  self = std::coroutine_handle<TaskPromise>::from_promise(*this);
  started = true;
  return Task<void>(this);
}

}  // namespace detail

}  // namespace engine
