#pragma once
// The main loop and the owner of everything that lives in it: objects, scenes, clocks, the
// random generator, the task scheduler and the engine systems. One runtime is current at a
// time; the static accessors (Time, Random, Destroy...) reach it.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class SceneObject;
class Transform;
class Scheduler;
class MainThreadExecutor;

class Runtime {
 public:
  explicit Runtime(uint64_t seed = 0x5eed);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* TryCurrent();

  // One frame, in the order: clocks, begin-frame (executor, input), fixed steps, Update,
  // animation, LateUpdate, IK and cameras, render, end of frame (destroys, scene activation).
  void RunFrame(float realDelta);

  TimeState& time() { return time_; }
  RandomState& random() { return random_; }
  ScreenState& screen() { return screen_; }
  SceneManager& scenes() { return *scenes_; }
  Scheduler& scheduler() { return *scheduler_; }
  MainThreadExecutor& mainThread() { return *executor_; }

  // The engine system of type S, created on first use.
  template <class S> S& GetSystem() {
    auto it = systems_.find(std::type_index(typeid(S)));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>();
    S& ref = *s;
    AddSystem(std::type_index(typeid(S)), std::move(s));
    return ref;
  }
  template <class S> S* FindSystem() const {
    auto it = systems_.find(std::type_index(typeid(S)));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // Objects.
  SceneObject* CreateObject(std::string name, Transform* parent);
  // Marks for destruction at the end of the frame (after `delay` seconds of game time).
  void Destroy(Object* object, float delay = 0);
  void DestroyImmediate(Object* object);
  // Every object of every loaded scene (in creation order).
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
  template <class T> T* FindObjectOfType(bool includeInactive = false) const;
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  // While a build is open (a scene or template builder running), added components wait for
  // its end to wake, so builders can wire fields first.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  bool IsBuilding() const { return buildDepth_ > 0; }

  void SetApplicationPaused(bool paused);
  void SetApplicationFocused(bool focused);
  bool applicationPaused() const { return paused_; }
  bool applicationFocused() const { return focused_; }
  Event<bool> applicationPause;
  Event<bool> applicationFocus;
  Event<> quitting;
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Internal: called by SceneObject/Component.
  void RegisterComponent(Component* c);
  void Sync(Component* c);
  void DestroyObjectNow(SceneObject* o);
  // Frees the memory of what was destroyed (nothing may hold a raw pointer across it). While
  // the runtime is walking its objects (inside a frame or a broadcast) this waits for the
  // walk to end, so game code may load a scene at once from anywhere.
  void Reap();

 private:
  void AddSystem(std::type_index type, std::unique_ptr<System> system);
  std::vector<System*> Systems() const;
  void RunStarts();
  void ForEachLive(void (Component::*step)(), const char* name);
  void ProcessDestroys();
  void CompactComponents();
  void DestroyComponentNow(Component* c);

  TimeState time_;
  ScreenState screen_;
  RandomState random_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<MainThreadExecutor> executor_;
  std::unordered_map<std::type_index, std::unique_ptr<System>> systems_;
  std::vector<System*> systemOrder_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;
  std::vector<Component*> startQueue_, startBatch_;
  // Components waiting for the open build to end; the wake-up in progress owns the part before
  // `awakeFrom_`.
  std::vector<Component*> pendingAwake_;
  size_t awakeFrom_ = 0;
  struct Doomed {
    Ref<Object> object;
    double at;
  };
  std::vector<Doomed> doomed_, doomedBatch_, doomedKeep_;
  int buildDepth_ = 0;
  int walkDepth_ = 0;  // > 0 while objects or components are being walked
  struct WalkGuard {
    explicit WalkGuard(Runtime& r) : rt(r) { ++rt.walkDepth_; }
    ~WalkGuard() { --rt.walkDepth_; }
    Runtime& rt;
  };
  bool paused_ = false;
  bool focused_ = true;
  bool quitRequested_ = false;
  bool componentsDirty_ = false;
  Runtime* previous_ = nullptr;
};

// Static entry points in the engine's own style.
void Destroy(Object* object, float delay = 0);
template <class T> void Destroy(const Ref<T>& r, float delay = 0) { Destroy(r.Get(), delay); }
void DontDestroyOnLoad(SceneObject* object);
template <class T> T* FindObjectOfType(bool includeInactive = false) {
  return Runtime::Current().FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Runtime::Current().FindObjectsOfType<T>(includeInactive);
}
// A full garbage collection has nothing to do here: lifetimes are deterministic.
inline void CollectGarbage() {}

}  // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {

template <class T> T* Runtime::FindObjectOfType(bool includeInactive) const {
  for (auto& o : objects_) {
    if (!o->IsAlive() || o->IsDestroyPending()) continue;
    if (!includeInactive && !o->activeInHierarchy()) continue;
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
  }
  return nullptr;
}

template <class T> std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (auto& o : objects_) {
    if (!o->IsAlive() || o->IsDestroyPending()) continue;
    if (!includeInactive && !o->activeInHierarchy()) continue;
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
  }
  return out;
}

}  // namespace engine
