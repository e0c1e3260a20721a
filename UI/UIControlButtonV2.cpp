/*
 * Ties one control action to a button and runs it on the character currently selected in
 * UIControlAction. SetUp stores the action and places the button, then Show draws the sprites and
 * name from the action's present state. A tap runs the action, whose completion callback calls
 * Show again. The selection is looked up on each call and not stored, so a button never holds on
 * to an earlier character.
 */
#include "UI/UIControlButtonV2.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "UI/UIControlAction.h"
#include "engine/core/SceneObject.h"
#include "frame/telemetry/FirebaseManager.h"
#include "sandbox/CombatSystem/ActionEntity.h"

namespace {
ActionEntity* Selected() {
  return UIControlAction::instance ? UIControlAction::instance->currentActionEntity.Get() : nullptr;
}

// ASCII lowering: the same result whatever the device's language.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
    // 'Q' is 81, so it becomes 81 - 65 + 97 = 113, 'q'. Bytes outside A to Z, such as those of
    // UTF-8 letters, pass unchanged.
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return s;
}
}  // namespace

void UIControlButtonV2::SetUp(ActionControlSO* action, engine::Transform* parent) {
  acs = action;
  if (!acs) return;
  gameObject()->name = "Control_" + acs->actionName;
  ActionEntity* ae = Selected();
  if (icon) icon->SetSprite(acs->GetIcon(ae));
  if (bg && acs->bg) {
    bg->SetSprite(acs->bg);
    bg->SetNativeSize();
  }
  if (nameText) nameText->SetText(acs->GetActionName(ae));
  if (icon) icon->SetNativeSize();
  if (parent) transform().SetLocalPosition(parent->localPosition());
  Show();
}

void UIControlButtonV2::Show() {
  gameObject()->SetActive(true);
  ActionEntity* ae = Selected();
  // Without a selection the button still appears, but keeps the look it had.
  if (!ae || !acs) return;
  if (bg) bg->SetSprite(acs->IsToggle(ae->gameObject()) ? acs->selectedSprite : acs->bg);
  if (icon) icon->SetSprite(acs->GetIcon(ae));
  if (nameText) nameText->SetText(acs->GetActionName(ae));
}

void UIControlButtonV2::Hide() { gameObject()->SetActive(false); }

void UIControlButtonV2::OnClick() {
  ActionEntity* ae = Selected();
  if (!ae || !acs) return;
  if (FirebaseManager::instance)
    FirebaseManager::instance->LogEventControl(Lower(acs->actionName), Lower(ae->gameObject()->name));
  // The callback may run after the button is destroyed, so it holds a Ref and tests it.
  acs->Action(ae->gameObject(), [self = engine::Ref<UIControlButtonV2>(this)] {
    if (self) self->Show();
  });
  RefreshSiblings();
}

// An exclusive action may have switched other toggles of the object off; their buttons show it
// at once rather than at the next fill.
void UIControlButtonV2::RefreshSiblings() {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::SceneObject* child = parent->GetChild(i)->gameObject();
    // Show activates its object, so calling it on an inactive sibling would bring a pooled button
    // back.
    if (!child->activeSelf()) continue;
    if (auto* b = child->GetComponent<UIControlButtonV2>(); b && b != this) b->Show();
  }
}
