#include "UI/UIPlay.h"

// Placeholder bodies; the class's own work replaces them.
bool UIPlay::IsControlling() const { return false; }
void UIPlay::Control(ActionEntity*) {}
