/*
 * Keeps the enabled brains and virtual cameras in two lists of weak references and, once per
 * frame, updates the one live camera before handing it to every active brain. Virtual cameras that
 * are not live are not updated.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
template <class T> void AddOnce(std::vector<Ref<T>>& v, T* p) {
  for (auto& r : v)
    if (r.Get() == p) return;
  v.emplace_back(p);
}
template <class T> void RemoveOne(std::vector<Ref<T>>& v, T* p) {
  // Clears out references to dead objects as well as the one asked for.
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Ref<T>& r) { return !r || r.Get() == p; }), v.end());
}
}  // namespace

void CameraSystem::Add(CameraBrain* brain) { AddOnce(brains_, brain); }
void CameraSystem::Remove(CameraBrain* brain) { RemoveOne(brains_, brain); }
void CameraSystem::Add(VirtualCamera* camera) { AddOnce(cameras_, camera); }
void CameraSystem::Remove(VirtualCamera* camera) { RemoveOne(cameras_, camera); }

VirtualCamera* CameraSystem::LiveCamera() const {
  VirtualCamera* best = nullptr;
  for (auto& r : cameras_)
    if (VirtualCamera* c = r.Get(); c && c->isActiveAndEnabled() && (!best || c->priority >= best->priority)) best = c;
  return best;
}

void CameraSystem::OnAfterLateUpdate() {
  VirtualCamera* live = LiveCamera();
  if (live) {
    // This also covers a camera that returns after a frame with none live, as lastLive_ was then
    // set to null.
    if (lastLive_.Get() != live) live->Warp();  // a camera that goes live starts on its target
    live->UpdateState(Time::deltaTime());
  }
  lastLive_ = live;
  // Handlers of cameraUpdated may enable or disable brains, which changes brains_, so the loop
  // walks a copy.
  auto snapshot = brains_;
  for (auto& r : snapshot) {
    CameraBrain* brain = r.Get();
    if (!brain || !brain->isActiveAndEnabled()) continue;
    if (live) brain->Apply(*live);
    cameraUpdated.Raise(brain);
  }
}

}  // namespace engine
