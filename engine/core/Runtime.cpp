#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tasks/MainThreadExecutor.h"
#include "engine/tasks/PromiseBase.h"
#include "engine/tasks/Scheduler.h"

namespace engine {

namespace {
// The one running engine; tests make a runtime of their own per case.
Runtime* gCurrent = nullptr;
}  // namespace

Runtime::Runtime(uint64_t seed)
    : random_(seed),
      scheduler_(std::make_unique<Scheduler>()),
      executor_(std::make_unique<MainThreadExecutor>()) {
  previous_ = gCurrent;
  gCurrent = this;
  scenes_ = std::make_unique<SceneManager>();
}

Runtime::~Runtime() {
  quitting.Raise();
  scheduler_->Shutdown();
  // Objects go before the systems: their OnDisable/OnDestroy still talk to physics, audio...
  // OnDestroy handlers may make new objects; those go too (a bounded number of rounds).
  for (int round = 0; round < 16; ++round) {
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
      if (o->IsAlive() && !o->transform().parent()) roots.push_back(o.get());
    if (roots.empty()) break;
    for (SceneObject* r : roots) DestroyObjectNow(r);
  }
  Reap();
  scheduler_->Shutdown();
  scenes_->UnloadAll();
  for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) {
    for (auto& [type, s] : systems_)
      if (s.get() == *it) {
        s.reset();
        break;
      }
  }
  systems_.clear();
  scenes_.reset();
  gCurrent = previous_;
}

Runtime& Runtime::Current() {
  assert(gCurrent && "no engine runtime");
  return *gCurrent;
}

Runtime* Runtime::TryCurrent() { return gCurrent; }

void Runtime::AddSystem(std::type_index type, std::unique_ptr<System> system) {
  System* raw = system.get();
  systems_.emplace(type, std::move(system));
  auto at = std::upper_bound(systemOrder_.begin(), systemOrder_.end(), raw,
                             [](System* a, System* b) { return a->Order() < b->Order(); });
  systemOrder_.insert(at, raw);
}

// --- Objects ---------------------------------------------------------------------------------

SceneObject* Runtime::CreateObject(std::string name, Transform* parent) {
  auto o = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
  SceneObject* raw = o.get();
  objects_.push_back(std::move(o));
  if (parent) {
    raw->scene_ = parent->gameObject()->scene();
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
    raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
  } else {
    raw->scene_ = scenes_->TargetScene();
    raw->scene_->roots_.push_back(raw);
  }
  return raw;
}

void Runtime::RegisterComponent(Component* c) { components_.push_back(c); }

void Runtime::EndBuild() {
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  // Wake what the build made, in creation order. A waking component may run a build of its
  // own, which appends to the list and wakes only its own part (from `to` on) before it returns.
  const size_t from = awakeFrom_, to = pendingAwake_.size();
  awakeFrom_ = to;
  {
    WalkGuard walk(*this);
    for (size_t i = from; i < to; ++i) {
      Component* c = pendingAwake_[i];
      c->awakeQueued_ = false;
      Sync(c);
    }
  }
  awakeFrom_ = from;
  pendingAwake_.resize(from);  // keeps its capacity for the next build
}

void Runtime::Sync(Component* c) {
  if (c->destroyed_ || c->destroying_) return;
  if (buildDepth_ > 0) {
    if (!c->awakeQueued_) {
      c->awakeQueued_ = true;
      pendingAwake_.push_back(c);
    }
    return;
  }
  SceneObject* o = c->owner_;
  if (o->activeInHierarchy_ && !c->awoken_) {
    c->awoken_ = true;
    Guarded(c, "Awake", [&] { c->Awake(); });
    if (c->destroyed_ || c->destroying_) return;
  }
  bool want = o->activeInHierarchy_ && c->enabled_ && c->awoken_;
  if (want && !c->live_) {
    c->live_ = true;
    Guarded(c, "OnEnable", [&] { c->OnEnable(); });
    if (!c->started_ && !c->startQueued_ && !c->destroyed_ && !c->destroying_) {
      c->startQueued_ = true;
      startQueue_.push_back(c);
    }
  } else if (!want && c->live_) {
    c->live_ = false;
    Guarded(c, "OnDisable", [&] { c->OnDisable(); });
  }
  if (!o->activeInHierarchy_) scheduler_->StopRoutinesOf(c);
}

void Runtime::Destroy(Object* object, float delay) {
  if (!object || !object->IsAlive() || object->destroyPending_) return;
  if (delay <= 0) object->destroyPending_ = true;
  doomed_.push_back({Ref<Object>(object), time_.time + std::max(0.0f, delay)});
}

void Runtime::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* o = dynamic_cast<SceneObject*>(object))
    DestroyObjectNow(o);
  else if (auto* c = dynamic_cast<Component*>(object))
    DestroyComponentNow(c);
}

void Runtime::DestroyComponentNow(Component* c) {
  // Marked first, so a destroy reached again from its own OnDisable/OnDestroy does nothing.
  if (c->destroyed_ || c->destroying_) return;
  c->destroying_ = true;
  c->destroyPending_ = true;
  if (c->live_) {
    c->live_ = false;
    Guarded(c, "OnDisable", [&] { c->OnDisable(); });
  }
  if (c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
  detail::EndTasksOf(*c);
  scheduler_->StopRoutinesOf(c);
  c->destroyed_ = true;
  c->MarkDead();
  componentsDirty_ = true;
}

void Runtime::DestroyObjectNow(SceneObject* o) {
  if (!o->IsAlive() || o->destroying_) return;
  o->destroying_ = true;
  o->destroyPending_ = true;
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->live_ && !c->destroyed_ && !c->destroying_) {
      c->live_ = false;
      Guarded(c, "OnDisable", [&] { c->OnDisable(); });
    }
  }
  for (size_t i = 0; i < o->components_.size(); ++i) DestroyComponentNow(o->components_[i].get());
  // Children of an object being destroyed leave its list all at once below, not one by one.
  auto& children = o->transform_.children_;
  for (size_t i = 0; i < children.size(); ++i) DestroyObjectNow(children[i]->gameObject());
  children.clear();
  if (Transform* p = o->transform_.parent_) {
    if (!p->gameObject()->destroying_) {
      auto& v = p->children_;
      v.erase(std::remove(v.begin(), v.end(), &o->transform_), v.end());
    }
    o->transform_.parent_ = nullptr;
  } else if (o->scene_) {
    o->scene_->DropRoot();
  }
  o->transform_.MarkDead();
  o->MarkDead();
}

void Runtime::ProcessDestroys() {
  if (doomed_.empty()) return;
  // The three lists keep their buffers from frame to frame.
  doomedBatch_.swap(doomed_);
  for (auto& d : doomedBatch_) {
    Object* obj = d.object.Get();
    if (!obj) continue;
    if (d.at > time_.time) {
      doomedKeep_.push_back(std::move(d));
      continue;
    }
    DestroyImmediate(obj);
  }
  // Destroys requested by OnDestroy handlers wait for the next frame's end.
  for (auto& d : doomedKeep_) doomed_.push_back(std::move(d));
  doomedKeep_.clear();
  doomedBatch_.clear();
}

void Runtime::Reap() {
  if (walkDepth_ > 0) return;  // the end of the frame (or of the walk's owner) reaps
  if (!componentsDirty_) {
    bool anyDead = std::any_of(objects_.begin(), objects_.end(), [](auto& o) { return !o->IsAlive(); });
    if (!anyDead) return;
  }
  // Dead roots leave their scenes' lists before the memory they point at goes.
  scenes_->CompactRoots();
  auto dead = [](Component* c) { return c->destroyed_; };
  components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), dead), startQueue_.end());
  pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(), dead), pendingAwake_.end());
  for (auto& o : objects_) {
    if (!o->IsAlive()) continue;
    auto& v = o->components_;
    v.erase(std::remove_if(v.begin(), v.end(), [](auto& c) { return c->destroyed_; }), v.end());
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->IsAlive(); }),
                 objects_.end());
  componentsDirty_ = false;
}

// --- The frame -------------------------------------------------------------------------------

void Runtime::RunStarts() {
  // The two lists trade buffers, so a frame of starts allocates nothing once they are grown.
  while (!startQueue_.empty()) {
    startBatch_.swap(startQueue_);
    startQueue_.clear();
    for (Component* c : startBatch_) {
      if (c->destroyed_) continue;
      c->startQueued_ = false;
      if (c->started_ || !c->live_) continue;
      c->started_ = true;
      Guarded(c, "Start", [&] { c->Start(); });
    }
    startBatch_.clear();
  }
}

void Runtime::ForEachLive(void (Component::*step)(), const char* name) {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->live_ && c->started_ && !c->destroyed_) Guarded(c, name, [&] { (c->*step)(); });
  }
}

std::vector<System*> Runtime::Systems() const {
  // A copy: a hook may create a system (a click handler reaching a module first used there),
  // which must not invalidate the walk. Systems live as long as the runtime.
  return systemOrder_;
}

void Runtime::RunFrame(float realDelta) {
  std::optional<WalkGuard> walk(std::in_place, *this);
  // 1. Clocks.
  float dt = std::clamp(realDelta, 0.0f, time_.maximumDeltaTime);
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  // 2. Work handed over from other threads, scene loads, input.
  executor_->Drain();
  scenes_->Tick();
  for (System* s : Systems()) s->OnBeginFrame();
  scheduler_->Resume(Phase::BeginFrame);
  RunStarts();

  // 3. Fixed steps on the scaled clock; none at time scale 0.
  time_.fixedAccumulator += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  while (time_.fixedAccumulator + 1e-7 >= step && step > 0) {
    time_.fixedAccumulator -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    ForEachLive(&Component::FixedUpdate, "FixedUpdate");
    scheduler_->Resume(Phase::FixedUpdate);
    for (System* s : Systems()) s->OnFixedStep();
    scheduler_->Resume(Phase::AfterFixedStep);
    time_.inFixedStep = false;
    RunStarts();
  }
  if (time_.fixedAccumulator < 0) time_.fixedAccumulator = 0;

  // 4. Update.
  RunStarts();
  ForEachLive(&Component::Update, "Update");
  scheduler_->Resume(Phase::Update);

  // 5. Animation, LateUpdate, IK and cameras.
  for (System* s : Systems()) s->OnAfterUpdate();
  ForEachLive(&Component::LateUpdate, "LateUpdate");
  scheduler_->Resume(Phase::LateUpdate);
  for (System* s : Systems()) s->OnAfterLateUpdate();

  // 6. Render.
  for (System* s : Systems()) s->OnRender();

  // 7. End of frame.
  scheduler_->Resume(Phase::EndOfFrame);
  for (System* s : Systems()) s->OnEndOfFrame();
  ProcessDestroys();
  walk.reset();
  Reap();
  scenes_->ActivatePending();
  Reap();
}

void Runtime::SetApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  WalkGuard walk(*this);
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c->live_ && !c->destroyed_)
      Guarded(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  for (System* s : Systems()) s->OnApplicationPause(paused);
  applicationPause.Raise(paused);
}

void Runtime::SetApplicationFocused(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  WalkGuard walk(*this);
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c->live_ && !c->destroyed_)
      Guarded(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
  applicationFocus.Raise(focused);
}

void Destroy(Object* object, float delay) { Runtime::Current().Destroy(object, delay); }

void DontDestroyOnLoad(SceneObject* object) { Runtime::Current().scenes().DontDestroyOnLoad(object); }

}  // namespace engine
