#include "UI/UIControlButton.h"

#include "UI/UIControlAction.h"
#include "engine/core/SceneObject.h"
#include "sandbox/CombatSystem/ActionEntity.h"

namespace {
ActionEntity* Selected() {
  return UIControlAction::instance ? UIControlAction::instance->currentActionEntity.Get() : nullptr;
}
}  // namespace

void UIControlButton::SetUp(ActionControlSO* action, engine::Transform* slot) {
  acs = action;
  if (!acs) return;
  if (icon) icon->SetSprite(acs->GetIcon(Selected()));
  if (bg && acs->bg) {
    bg->SetSprite(acs->bg);
    bg->SetNativeSize();
  }
  if (icon) icon->SetNativeSize();
  if (slot) transform().SetLocalPosition(slot->localPosition());
  acs->SpecialSet(this);
  Show();
}

void UIControlButton::Show() {
  gameObject()->SetActive(true);
  Check();
  if (icon && acs) icon->SetSprite(acs->GetIcon(Selected()));
}

void UIControlButton::Check() {
  ActionEntity* ae = Selected();
  if (bg) bg->gameObject()->SetActive(ae && acs && acs->IsToggle(ae->gameObject()));
}

void UIControlButton::Hide() { gameObject()->SetActive(false); }

void UIControlButton::OnClick() {
  ActionEntity* ae = Selected();
  if (!ae || !acs) return;
  acs->Action(ae->gameObject(), [self = engine::Ref<UIControlButton>(this)] {
    if (self) self->Show();
  });
}
