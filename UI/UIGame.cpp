#include "UI/UIGame.h"

// Placeholder bodies; the class's own work replaces them.
void UIGame::Awake() { UIBase::Awake(); }
void UIGame::Start() {}
void UIGame::Update() {}
void UIGame::OnFakeBanner(bool) {}
