#include "UI/UIShowAds.h"

// Placeholder bodies; the class's own work replaces them.
void UIShowAds::SetUp(ItemData*) {}
void UIShowAds::ClickNo() {}
void UIShowAds::ClickReward() {}
void UIShowAds::OnReward() {}
void UIShowAds::Hide() { UIBase::Hide(); }
