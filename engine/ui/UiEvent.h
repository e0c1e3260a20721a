#pragma once
// The event of an interface control (a click, a value change). Listeners bound by the content
// that built the control are persistent: RemoveAllListeners leaves them. Raising calls the
// persistent listeners first, then those that code added, each group in the order added.
#include <functional>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  // For content builders: the control's authored behaviour.
  void AddPersistentListener(Listener l) { persistent_.Add(std::move(l)); }
  SubscriptionId AddListener(Listener l, const Object* owner = nullptr) { return runtime_.Add(std::move(l), owner); }
  void RemoveListener(SubscriptionId id) { runtime_.Remove(id); }
  void RemoveAllListeners() { runtime_.Clear(); }
  size_t persistentCount() const { return persistent_.Count(); }
  size_t listenerCount() const { return runtime_.Count(); }
  void Invoke(Args... args) {
    persistent_.Raise(args...);
    runtime_.Raise(args...);
  }

 private:
  Event<Args...> persistent_;
  Event<Args...> runtime_;
};

}  // namespace engine
