/*
 * Shows the screen, then fills it from the saved maps.
 */
#include "UI/UIMenuMap.h"

void UIMenuMap::Show() {
  UIBase::Show();
  Fill();
}
