#include "UI/UIPlay.h"

// Placeholder bodies; the class's own work replaces them.
void UIPlay::Awake() { UIBase::Awake(); }
void UIPlay::Show() { UIBase::Show(); }
void UIPlay::Hide() { UIBase::Hide(); }
void UIPlay::ActiveCameraBtn(bool) {}
void UIPlay::SetBanner(bool) {}
void UIPlay::SetUpSpawnObjectUI(UIButtonTypeObject*) {}
void UIPlay::ClearButton() {}
void UIPlay::SetUpButton(TypeObject) {}
void UIPlay::ScrollToggle() {}
void UIPlay::OnShow() {}
void UIPlay::ShowNameObject(const std::string&) {}
void UIPlay::OnGoHome() {}
void UIPlay::OnClearAll() {}
void UIPlay::OnUIToggle(bool) {}
