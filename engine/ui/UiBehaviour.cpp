#include "engine/ui/UiBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* UiBehaviour::rectTransform() const {
  if (!rect_) rect_ = gameObject()->GetComponent<RectTransform>();
  return rect_.Get();
}

void UiBehaviour::Awake() {
  RectTransform* rt = rectTransform();
  if (!rt) rt = gameObject()->AddComponent<RectTransform>(), rect_ = rt;
  Bind(rt->slots, true);
  OnUiAwake();
}

void UiBehaviour::OnDestroy() {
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
