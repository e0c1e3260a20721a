/*
 * Turns pointer events into a tint, a shrink and a click. The handlers record whether the pointer
 * is down and inside; ShowState then derives the look from those flags and IsInteractable, and
 * LateUpdate repeats it.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Button::OnUiAwake() {
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

bool Button::IsInteractable() const {
  if (!interactable) return false;
  // The climb starts at the button's own object. A group that ignores its parents still has its
  // own flag checked before it ends the climb.
  for (Transform* t = &transform(); t; t = t->parent()) {
    auto* g = t->gameObject()->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::SetPressedLook(bool on) {
  // Without this return, repeated calls while held would save the shrunk scale as the rest scale:
  // 1, then 0.95, then 0.9025.
  if (on == shrunk_) return;
  if (on) {
    restScale_ = transform().localScale();
    transform().SetLocalScale(restScale_ * Vec3(pressScale, pressScale, 1));
  } else {
    transform().SetLocalScale(restScale_);
  }
  shrunk_ = on;
}

void Button::ShowState() {
  bool can = IsInteractable();
  bool down = pressed_ && inside_ && can;
  if (Graphic* g = targetGraphic.Get()) g->SetTint(!can ? disabledColor : down ? pressedColor : normalColor);
  SetPressedLook(down);
}

void Button::OnPointerDown(PointerEventData&) {
  pressed_ = true;
  inside_ = true;
  ShowState();
}

void Button::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ShowState();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnPointerEnter(PointerEventData&) {
  inside_ = true;
  ShowState();
}

void Button::OnPointerExit(PointerEventData&) {
  // pressed_ stays set, so sliding back in while held shows the pressed look again.
  inside_ = false;
  ShowState();
}

void Button::LateUpdate() {
  // Code may switch interactable (or a group's) at any time; the look follows.
  ShowState();
}

void Button::OnUiDisable() {
  pressed_ = inside_ = false;
  SetPressedLook(false);
  if (Graphic* g = targetGraphic.Get()) g->SetTint(normalColor);
}

}  // namespace engine
