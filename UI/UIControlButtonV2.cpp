#include "UI/UIControlButtonV2.h"

// Placeholder bodies; the class's own work replaces them.
void UIControlButtonV2::SetUp(ActionControlSO*, engine::Transform*) {}
void UIControlButtonV2::Show() {}
void UIControlButtonV2::Hide() {}
void UIControlButtonV2::OnClick() {}
