#include "UI/UIControlAction.h"

// Placeholder bodies; the class's own work replaces them.
void UIControlAction::Awake() { UIBase::Awake(); }
void UIControlAction::Hide() { UIBase::Hide(); }
void UIControlAction::SetActionEntity(ActionEntity*) {}
void UIControlAction::DeactiveAll(ActionControlSO*) {}
void UIControlAction::CheckAction(ActionEntity*, ActionControlSO*) {}
bool UIControlAction::IsActived() const { return false; }
bool UIControlAction::Check(ActionEntity*) { return false; }
void UIControlAction::SetUp(ActionEntity*) {}
void UIControlAction::Clear() {}
void UIControlAction::MoveHolderTo(const engine::Vec3&) {}
