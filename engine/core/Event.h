#pragma once
// A multicast event: handlers are called over a snapshot, so a handler may remove itself or
// add others while the event is raised. A subscription with an owner ends when the owner dies.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using SubscriptionId = unsigned long long;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionId Add(Handler handler, const Object* owner = nullptr) {
    auto e = std::make_shared<Entry>();
    e->id = ++nextId_;
    e->handler = std::move(handler);
    if (owner) e->owner = Ref<Object>(const_cast<Object*>(owner)), e->owned = true;
    entries_.push_back(std::move(e));
    return nextId_;
  }
  void Remove(SubscriptionId id) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i]->id == id) {
        entries_[i]->removed = true;
        entries_.erase(entries_.begin() + static_cast<long>(i));
        return;
      }
  }
  // Removes every handler that `owner` added.
  void RemoveOwner(const Object* owner) {
    for (size_t i = entries_.size(); i-- > 0;)
      if (entries_[i]->owned && entries_[i]->owner.Get() == owner) {
        entries_[i]->removed = true;
        entries_.erase(entries_.begin() + static_cast<long>(i));
      }
  }
  void Clear() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }
  size_t Count() const { return entries_.size(); }

  void Raise(Args... args) {
    auto snapshot = entries_;
    for (auto& e : snapshot) {
      if (e->removed) continue;
      if (e->owned && !e->owner) {
        Remove(e->id);
        continue;
      }
      e->handler(args...);
    }
  }
  void operator()(Args... args) { Raise(args...); }

 private:
  struct Entry {
    SubscriptionId id = 0;
    Handler handler;
    Ref<Object> owner;
    bool owned = false;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  SubscriptionId nextId_ = 0;
};

}  // namespace engine
