/*
 * Ties a component to its object's RectTransform: Awake enters it in the rect's slots and
 * OnDestroy takes it out. Enabling or disabling requests a new layout before the derived hook
 * runs.
 */
#include "engine/ui/UiBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* UiBehaviour::rectTransform() const {
  if (!rect_) rect_ = gameObject()->GetComponent<RectTransform>();
  // Builders read it right after adding the component, before anything woke: make it now.
  if (!rect_ && gameObject()->IsAlive() && !gameObject()->IsDestroyPending())
    rect_ = gameObject()->AddComponent<RectTransform>();
  return rect_.Get();
}

void UiBehaviour::Awake() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Bind(rt->slots, true);
  OnUiAwake();
}

void UiBehaviour::OnDestroy() {
  // Uses rect_ directly, because rectTransform() could add a new RectTransform during teardown.
  if (RectTransform* rt = rect_.Get()) Bind(rt->slots, false);
  OnUiDestroy();
}

void UiBehaviour::OnEnable() {
  MarkLayoutDirty();
  OnUiEnable();
}

void UiBehaviour::OnDisable() {
  MarkLayoutDirty();
  OnUiDisable();
}

void UiBehaviour::MarkLayoutDirty() const {
  if (RectTransform* rt = rect_.Get()) rt->MarkLayoutDirty();
}

}  // namespace engine
