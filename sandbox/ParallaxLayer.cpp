#include "sandbox/ParallaxLayer.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "sandbox/CameraController.h"

void ParallaxLayer::Start() {
  trans = &transform();
  newPos = origin = transform().position();
  if (CameraController* c = CameraController::instance.Get()) startCameraPos = c->GetPos();
  value = multi;
  engine::Runtime::Current().GetSystem<engine::CameraSystem>().cameraUpdated.Add(
      [this](engine::CameraBrain*) { OnCameraUpdated(); }, this);
  subscribed_ = true;
}

void ParallaxLayer::OnDestroy() {
  if (!subscribed_) return;
  if (auto* s = engine::Runtime::Current().FindSystem<engine::CameraSystem>()) s->cameraUpdated.RemoveOwner(this);
  subscribed_ = false;
}

void ParallaxLayer::OnCameraUpdated() {
  CameraController* c = CameraController::instance.Get();
  if (!c || !trans) return;
  // The factor is taken as it is: scaling it by the physics step would tie the look to the step.
  // The layer trails from where it was authored, not from the camera's own position.
  value = multi;
  newPos = origin + (c->GetPos() - startCameraPos) * value;
  engine::Vec3 at = trans->position();
  trans->SetPosition(at + (newPos - at) * 0.4f);
}
