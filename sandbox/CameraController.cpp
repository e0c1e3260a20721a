#include "sandbox/CameraController.h"

// Placeholder bodies; the class's own work replaces them.
void CameraController::MoveCam(const engine::Vec2&) {}
void CameraController::MoveCam(const engine::Vec3&, std::function<void()>) {}
engine::Vec3 CameraController::ClampPosition(const engine::Vec3& p) const { return p; }
void CameraController::Follow(engine::Transform*) {}
void CameraController::UnFollow() {}
engine::Vec3 CameraController::GetPos() const { return {}; }
void CameraController::BuilderMode() {}
void CameraController::NormalMode() {}
void CameraController::Awake() {}
void CameraController::Update() {}
void CameraController::LateUpdate() {}
