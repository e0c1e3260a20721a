/*
 * Fills the tool panel in one of two modes: Show lists the category of the current tab, while
 * SetUpBlockBuilder gathers block items from the whole catalogue and hides the tabs. Both call
 * Reset before filling, which makes the old buttons inactive and so free for TakeItemButton to
 * reuse. `register_` refers to the option button that opened the panel and is clicked from here to
 * switch it off.
 */
#include "UI/UITool.h"

#include "UI/UIButtonOption.h"
#include "UI/UIButtonSpawnObject.h"
#include "UI/UIPlay.h"
#include "UI/UIToolTabButton.h"
#include "engine/core/SceneObject.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/ConfigSO.h"

void UITool::Show() {
  Reset();
  if (nameText) nameText->SetText("Tool");
  if (tabBtnHolder) tabBtnHolder->SetActive(true);
  // A tab switch stays in the tabbed panel and keeps its opener; any other opener (builder
  // mode) is switched off first.
  if (UIButtonOption* opener = register_.Get();
      opener && opener->optionType != UIButtonOption::ButtonOptionType::Tool)
    opener->OnClick();
  Fill(currentTab);
  UIBase::Show();
}

void UITool::Hide() {
  UIBase::Hide();
  // Forgotten on closing, so a later Show does not click an opener that no longer applies.
  register_ = nullptr;
  UIPlay* play = UIPlay::instance.Get();
  UIButtonSpawnObject* selected = play ? play->selectedSpawnBtn.Get() : nullptr;
  if (!selected || !selected->itemData) return;
  TypeObject t = selected->itemData->type;
  // Only the types this panel deals in are deselected; an item of another type stays selected when
  // the panel closes.
  if (t == TypeObject::tool || t == TypeObject::power || t == TypeObject::blockBuilder) selected->OnDeselected();
}

void UITool::SetUpBlockBuilder() {
  if (nameText) nameText->SetText("Builder");
  Reset();
  if (tabBtnHolder) tabBtnHolder->SetActive(false);
  FillBlocks();
  UIBase::Show();
}

void UITool::OnClickRegisterButton() {
  // Acts as a tap on the opener, and does nothing when none is registered.
  if (UIButtonOption* opener = register_.Get()) opener->OnClick();
}

void UITool::Reset() {
  for (auto& tab : tabBtns)
    if (tab) tab->Clear();
  for (auto& item : items)
    if (item && item->gameObject()->activeSelf()) item->gameObject()->SetActive(false);
}

// Every item of the panel is usable, whatever the saved unlocks say.
void UITool::Fill(TypeObject category) {
  GameController* game = GameController::instance.Get();
  const ItemCategory* entry = game && game->config ? game->config->FindCategory(category) : nullptr;
  // Reset has already run, so an unknown category leaves the panel empty.
  if (!entry) return;
  // The index starts at 0 in each group, so it identifies an item only together with the group
  // key.
  for (const ItemGroup& group : entry->groups)
    for (size_t i = 0; i < group.items.size(); ++i)
      if (UIButtonSpawnObject* b = TakeItemButton()) b->SetUp(group.items[i].get(), group.key, static_cast<int>(i), false);
}

// The catalogue files the blocks in the builder category, typed as blocks; they keep the
// identity they are filed under.
void UITool::FillBlocks() {
  GameController* game = GameController::instance.Get();
  if (!game || !game->config) return;
  for (const ItemCategory& category : game->config->itemDatas)
    for (const ItemGroup& group : category.groups)
      for (size_t i = 0; i < group.items.size(); ++i)
        if (group.items[i] && group.items[i]->type == TypeObject::blockBuilder)
          if (UIButtonSpawnObject* b = TakeItemButton()) b->SetUp(group.items[i].get(), group.key, static_cast<int>(i), false);
}

UIButtonSpawnObject* UITool::TakeItemButton() {
  for (auto& item : items)
    if (item && !item->gameObject()->activeSelf()) {
      item->transform().SetParent(holder.Get(), false);
      // Activated at once, so the next call in the same fill does not return this button again.
      item->gameObject()->SetActive(true);
      return item.Get();
    }
  engine::SceneObject* made = itemTemp ? engine::Instantiate(itemTemp, holder.Get()) : nullptr;
  auto* b = made ? made->GetComponent<UIButtonSpawnObject>() : nullptr;
  // A new button joins the pool for later fills; without a usable template the result is null and
  // the callers skip the item.
  if (b) items.push_back(b);
  return b;
}
