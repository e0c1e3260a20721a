#include "UI/UIButtonSpawnObject.h"

// Placeholder bodies; the class's own work replaces them.
void UIButtonSpawnObject::Start() { IButtonHandler::Start(); }
void UIButtonSpawnObject::SetUp(ItemData*, const std::string&, int, bool) {}
void UIButtonSpawnObject::Active() {}
void UIButtonSpawnObject::Deactive() {}
void UIButtonSpawnObject::Click() {}
void UIButtonSpawnObject::OnReward() {}
void UIButtonSpawnObject::OnSelected() {}
void UIButtonSpawnObject::OnDeselected() {}
