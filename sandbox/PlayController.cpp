#include "sandbox/PlayController.h"

// Placeholder bodies; the class's own work replaces them.
void PlayController::OnTouch() {}
void PlayController::OnDrag() {}
void PlayController::OnRelease() {}
void PlayController::Spawn(UIButtonSpawnObject*, const engine::Vec3&) {}
void PlayController::SpawnTool(const engine::Vec3&) {}
void PlayController::CheckRate() {}
void PlayController::Active() {}
void PlayController::Deactive() {}
void PlayController::Awake() {}
