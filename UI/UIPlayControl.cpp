/*
 * Switches the play screen from the item list to the actions of one character. Control gives each
 * action a button, reusing hidden ones before making more.
 */
#include "UI/UIPlay.h"

#include "UI/UIControlButtonV2.h"
#include "engine/core/SceneObject.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/objects/Objector.h"

bool UIPlay::IsControlling() const { return controlHolder && controlHolder->gameObject()->activeSelf(); }

void UIPlay::Control(ActionEntity* ae) {
  if (!ae) return;
  // Hiding the old buttons also frees them for the search below.
  for (auto& b : controlBtns)
    if (b) b->Hide();
  if (auto* o = ae->GetComponent<Objector>()) o->Outline();
  if (spawnHolder) spawnHolder->gameObject()->SetActive(false);
  if (controlHolder) controlHolder->gameObject()->SetActive(true);
  for (auto& action : ae->actions) {
    UIControlButtonV2* b = nullptr;
    for (auto& c : controlBtns)
      if (c && !c->gameObject()->activeSelf()) {
        b = c.Get();
        break;
      }
    if (b) {
      b->transform().SetParent(controlButtonParent.Get(), false);
    } else {
      engine::SceneObject* made = engine::Instantiate(controlBtnTem, controlButtonParent.Get());
      b = made ? made->GetComponent<UIControlButtonV2>() : nullptr;
      if (!b) continue;
      controlBtns.push_back(b);
    }
    // For a valid action SetUp ends in Show, which activates the button, so the next action's
    // search passes over it.
    b->SetUp(action.get(), controlButtonParent.Get());
  }
}
