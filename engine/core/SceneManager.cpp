/*
 * Queues scene loads, counts them forward frame by frame and swaps the active scene for a newly
 * built one. LoadAsync puts a shared state in pending_, Tick moves it from Loading to Loaded, and
 * ActivatePending hands it to Activate, which empties the old scene, runs the builder and raises
 * sceneLoaded. LoadImmediate goes straight to Activate with a state of its own. The caller's
 * handle and the queue share one state, so flags set through the handle are seen here at the next
 * pass.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
const std::string kEmpty;
}

const std::string& SceneLoadHandle::Key() const { return state_ ? state_->key : kEmpty; }
const std::string& SceneLoadHandle::Error() const { return state_ ? state_->error : kEmpty; }

// Starts with an empty, unnamed active scene, so TargetScene has an answer before the first load.
SceneManager::SceneManager()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      activeOwned_(std::make_unique<Scene>("")) {
  persistent_->loaded_ = true;
  activeOwned_->loaded_ = true;
  active_ = activeOwned_.get();
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& key, SceneBuilder builder, int loadFrames) {
  if (Find(key)) {
    Log::Error("SceneManager: scene '", key, "' registered twice; keeping the first");
    return;
  }
  // A load takes at least one Tick, and the build index is the size of order_ before the push, so
  // the first scene gets 0.
  entries_.push_back({key, std::move(builder), std::max(1, loadFrames), static_cast<int>(order_.size())});
  order_.push_back(key);
}

bool SceneManager::IsRegistered(const std::string& key) const { return Find(key) != nullptr; }

const SceneManager::Entry* SceneManager::Find(const std::string& key) const {
  for (auto& e : entries_)
    if (e.key == key) return &e;
  return nullptr;
}

SceneLoadHandle SceneManager::LoadAsync(const std::string& key, int priority, bool activateOnLoad) {
  auto state = std::make_shared<SceneLoadState>();
  state->key = key;
  state->priority = priority;
  state->allowActivation = activateOnLoad;
  const Entry* e = Find(key);
  // A bad key still yields a valid handle, already Failed, and never enters the queue.
  if (!e) {
    state->status = LoadStatus::Failed;
    state->error = "unknown scene key '" + key + "'";
    Log::Error("SceneManager: cannot load scene: ", state->error);
    return SceneLoadHandle(state);
  }
  state->stepsTotal = e->loadFrames;
  pending_.push_back(state);
  // Higher priority loads progress and activate first; equal priorities keep request order.
  std::stable_sort(pending_.begin(), pending_.end(),
                   [](auto& a, auto& b) { return a->priority > b->priority; });
  return SceneLoadHandle(state);
}

bool SceneManager::LoadImmediate(const std::string& key) {
  const Entry* e = Find(key);
  if (!e) {
    Log::Error("SceneManager: cannot load scene: unknown scene key '", key, "'");
    return false;
  }
  SceneLoadState state;
  state.key = key;
  Activate(*e, &state);
  return true;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  if (active_) out.push_back(active_);
  out.push_back(persistent_.get());
  return out;
}

Scene* SceneManager::TargetScene() const { return building_ ? building_ : active_; }

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
  if (!object || !object->IsAlive()) return;
  Transform& t = object->transform();
  if (t.parent()) {
    Log::Warning("DontDestroyOnLoad: '", object->name, "' is not a root; its root survives instead");
    DontDestroyOnLoad(t.root()->gameObject());
    return;
  }
  // Already there: pushing it again would list the root twice.
  if (object->scene() == persistent_.get()) return;
  if (Scene* s = object->scene()) {
    auto& v = s->Roots();
    v.erase(std::remove(v.begin(), v.end(), object), v.end());
  }
  persistent_->Roots().push_back(object);
  object->SetSceneRecursive(persistent_.get());
}

void SceneManager::Tick() {
  for (auto& s : pending_) {
    if (s->status != LoadStatus::Loading) continue;
    // With loadFrames at 8, percent climbs 0.125 a call and status turns to Loaded on the eighth.
    ++s->stepsDone;
    s->percent = std::min(1.0f, static_cast<float>(s->stepsDone) / static_cast<float>(s->stepsTotal));
    if (s->stepsDone >= s->stepsTotal) {
      s->percent = 1.0f;
      s->status = LoadStatus::Loaded;
    }
  }
}

void SceneManager::ActivatePending() {
  for (size_t i = 0; i < pending_.size(); ++i) {
    // The copied pointer keeps the state alive once its queue entry is erased.
    auto s = pending_[i];
    if (s->released) {
      pending_.erase(pending_.begin() + static_cast<long>(i));
      // Stepping back makes the loop's ++i land on the entry that slid into this slot; at 0 the
      // unsigned wrap cancels out.
      --i;
      continue;
    }
    // A load held back is passed over, so a ready one of lower priority can activate before it.
    if (s->status != LoadStatus::Loaded || !s->allowActivation) continue;
    pending_.erase(pending_.begin() + static_cast<long>(i));
    if (const Entry* e = Find(s->key)) Activate(*e, s.get());
    return;  // one activation per frame
  }
}

void SceneManager::Activate(const Entry& entry, SceneLoadState* state) {
  Runtime& rt = Runtime::Current();
  if (active_) {
    // What OnDestroy handlers spawn while the scene goes lands in it too and must go with it
    // (else it would outlive the Scene it points at). Bounded, in case a handler always spawns.
    for (int round = 0; round < 16 && !active_->Roots().empty(); ++round) {
      // A copy, as handlers can add roots during the walk.
      auto roots = active_->Roots();
      for (SceneObject* r : roots) rt.DestroyObjectNow(r);
    }
    if (!active_->Roots().empty()) {
      Log::Error("SceneManager: objects keep being made while scene '", active_->name(),
                 "' unloads; they move to the persistent scene");
      for (SceneObject* r : std::vector<SceneObject*>(active_->Roots())) DontDestroyOnLoad(r);
    }
    rt.Reap();
  }
  activeOwned_ = std::make_unique<Scene>(entry.key, entry.buildIndex);
  active_ = activeOwned_.get();
  building_ = active_;
  rt.BeginBuild();
  entry.builder(*active_);
  building_ = nullptr;
  active_->loaded_ = true;
  // Set before EndBuild, so components that wake there already measure timeSinceLevelLoad from
  // this activation.
  rt.time().sceneStartTime = rt.time().time;
  rt.EndBuild();
  state->status = LoadStatus::Succeeded;
  state->percent = 1.0f;
  state->scene = active_;
  Log::Info("scene '", entry.key, "' active");
  sceneLoaded.Raise(active_);
}

void SceneManager::CompactRoots() {
  if (active_) active_->Roots();
  persistent_->Roots();
}

void SceneManager::UnloadAll() {
  // After this, TargetScene returns null until another scene is activated.
  pending_.clear();
  active_ = nullptr;
  activeOwned_.reset();
  persistent_->roots_.clear();
}

}  // namespace engine
