#include "sandbox/CameraShake.h"

// Placeholder bodies; the class's own work replaces them.
void CameraShake::Shake(float, float, float) {}
void CameraShake::Start() {}
void CameraShake::Update() {}
