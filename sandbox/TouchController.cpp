#include "sandbox/TouchController.h"

// Placeholder bodies; the class's own work replaces them.
ITouchControl* TouchController::Current() const { return nullptr; }
void TouchController::Awake() {}
void TouchController::Update() {}
