/*
 * Starts or ends the camera's follow, with the camera as the only keeper of that state.
 */
#include "sandbox/CombatSystem/ActionLockCamera.h"

#include "sandbox/CameraController.h"
#include "sandbox/objects/Objector.h"

void ActionLockCamera::Action(engine::SceneObject* go, std::function<void()> callback) {
  CameraController* cam = CameraController::instance.Get();
  Objector* o = Find<Objector>(go);
  if (!cam || !o) return;
  // On means following this very object: a press while the camera follows another one moves it
  // here instead of releasing it.
  if (IsToggle(go))
    cam->UnFollow();
  else
    cam->Follow(&o->transform());
  if (callback) callback();
}

bool ActionLockCamera::IsToggle(engine::SceneObject* go) {
  CameraController* cam = CameraController::instance.Get();
  Objector* o = Find<Objector>(go);
  return cam && o && cam->IsFollowing() && cam->FollowTrans() == &o->transform();
}
