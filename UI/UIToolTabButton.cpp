/*
 * Makes this tab's category the tool panel's current one and reopens the panel on it. The category
 * is stored before Show(), which takes no argument.
 */
#include "UI/UIToolTabButton.h"

#include "UI/UIButtonSpawnObject.h"
#include "UI/UIPlay.h"
#include "UI/UITool.h"

void UIToolTabButton::OnClick() {
  UIPlay* play = UIPlay::instance.Get();
  if (!play || !play->uiTool) return;
  if (play->selectedSpawnBtn) play->selectedSpawnBtn->OnDeselected();
  UITool* tool = play->uiTool.Get();
  tool->currentTab = type;
  tool->Show();
  if (bg) bg->SetSprite(activedSprite);
  if (type == TypeObject::power && tool->nameText) tool->nameText->SetText("Power");
}

void UIToolTabButton::Clear() {
  if (bg) bg->SetSprite(normalSprite);
}
