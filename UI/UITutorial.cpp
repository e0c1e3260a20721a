#include "UI/UITutorial.h"

// Placeholder bodies; the class's own work replaces them.
void UITutorial::Awake() { UIBase::Awake(); }
void UITutorial::Show() { UIBase::Show(); }
void UITutorial::Show(int) { UIBase::Show(); }
void UITutorial::Next() {}
void UITutorial::Previous() {}
void UITutorial::ClickClose() {}
