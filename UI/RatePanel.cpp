#include "UI/RatePanel.h"

// Placeholder bodies; the class's own work replaces them.
void RatePanel::Awake() { UIBase::Awake(); }
void RatePanel::Show() { UIBase::Show(); }
void RatePanel::SelectStar(int) {}
void RatePanel::Rate() {}
void RatePanel::RateToClose() {}
void RatePanel::CloseRate() {}
