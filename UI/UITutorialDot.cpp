/*
 * Switches the current-page marker and the dot's own object separately; without a marker, Active()
 * and Deactive() do nothing.
 */
#include "UI/UITutorialDot.h"

void UITutorialDot::Active() {
  if (currentDotObj) currentDotObj->SetActive(true);
}

void UITutorialDot::Deactive() {
  if (currentDotObj) currentDotObj->SetActive(false);
}

void UITutorialDot::Show() { gameObject()->SetActive(true); }

void UITutorialDot::Hide() { gameObject()->SetActive(false); }
