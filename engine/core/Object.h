#pragma once
// Base of scene objects, components and assets, and the weak reference that reads empty once
// its target is gone (the game's "none or destroyed" test).
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
struct Life {
  Object* target;  // null once the object is destroyed
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False from the moment the object is destroyed (not merely marked for destruction).
  bool IsAlive() const { return life_->target != nullptr; }
  // True from the Destroy call on, until the end of the frame removes it.
  bool IsDestroyPending() const { return destroyPending_; }
  // True from the moment its destruction starts (before OnDisable/OnDestroy run).
  bool IsBeingDestroyed() const { return destroying_; }
  uint64_t InstanceId() const { return id_; }

  virtual const std::string& GetName() const;

 protected:
  // Empties every Ref to this object. Called by whoever owns the object when it goes.
  void MarkDead() { life_->target = nullptr; }

 private:
  template <class T> friend class Ref;
  friend class Runtime;
  friend class SceneObject;
  friend class Component;
  std::shared_ptr<detail::Life> life_;
  uint64_t id_;
  bool destroyPending_ = false;
  bool destroying_ = false;
};

// A weak reference: Get() is null once the target has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    Reset(o.Get());
  }

  T* Get() const { return life_ && life_->target ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset(T* p = nullptr) {
    ptr_ = p;
    life_ = p ? static_cast<const Object*>(p)->life_ : nullptr;
  }
  template <class U> bool operator==(const Ref<U>& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  std::shared_ptr<detail::Life> life_;
  T* ptr_ = nullptr;
};

template <class T> Ref<T> MakeRef(T* p) { return Ref<T>(p); }

}  // namespace engine
