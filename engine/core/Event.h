#pragma once
// A multicast event: a handler may remove itself or others, or add others, while the event is
// raised; handlers added during a raise are first called by the next one. A subscription with an
// owner ends when the owner dies.
#include <algorithm>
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
    auto e = std::make_unique<Entry>();
    e->id = ++nextId_;
    e->handler = std::move(handler);
    if (owner) e->owner = Ref<Object>(const_cast<Object*>(owner)), e->owned = true;
    entries_.push_back(std::move(e));
    return nextId_;
  }
  void Remove(SubscriptionId id) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i]->id == id && !entries_[i]->removed) {
        Drop(i);
        break;
      }
    Settle();
  }
  // Removes every handler that `owner` added.
  void RemoveOwner(const Object* owner) {
    for (size_t i = entries_.size(); i-- > 0;)
      if (entries_[i]->owned && !entries_[i]->removed && entries_[i]->owner.Get() == owner) Drop(i);
    Settle();
  }
  void Clear() {
    for (size_t i = entries_.size(); i-- > 0;)
      if (!entries_[i]->removed) Drop(i);
    Settle();
  }
  size_t Count() const { return entries_.size() - removed_; }

  void Raise(Args... args) {
    // Handlers added meanwhile wait for the next raise; removed ones leave the list once the
    // outermost raise is over, so walking it needs no copy.
    struct Depth {
      Event& e;
      explicit Depth(Event& ev) : e(ev) { ++e.raising_; }
      ~Depth() {
        --e.raising_;
        e.Settle();
      }
    } depth(*this);
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      Entry* e = entries_[i].get();  // stays put while the vector grows
      if (e->removed) continue;
      if (e->owned && !e->owner) {
        Drop(i);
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
  void Drop(size_t i) {
    entries_[i]->removed = true;
    ++removed_;
  }
  // Erases the removed entries in one pass, unless a raise is walking the list.
  void Settle() {
    if (raising_ > 0 || removed_ == 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
                   entries_.end());
    removed_ = 0;
  }
  std::vector<std::unique_ptr<Entry>> entries_;
  size_t removed_ = 0;
  int raising_ = 0;
  SubscriptionId nextId_ = 0;
};

}  // namespace engine
