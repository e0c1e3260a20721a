#include "UI/UIBase.h"

#include "engine/core/Transform.h"

void UIBase::Awake() {
  if (isAwaken) return;
  isAwaken = true;
  ValidateRoot();
  if (hideOnAwake) {
    onHide.Invoke();
    if (root) root->SetActive(false);
  }
}

void UIBase::Show() {
  // A creation step that runs later (the first activation of a root that was never active) must
  // neither hide the screen again nor raise onHide.
  isAwaken = true;
  ValidateRoot();
  onShow.Invoke();
  if (!root) return;
  if (moveToLastSiblingOnShow) root->transform().SetAsLastSibling();
  if (IUIExtension* ext = UIExtension()) {
    ext->Show();
    return;
  }
  root->SetActive(true);
}

void UIBase::Hide() {
  isAwaken = true;
  ValidateRoot();
  onHide.Invoke();
  if (!root) return;
  if (IUIExtension* ext = UIExtension()) {
    ext->Hide();
    return;
  }
  root->SetActive(false);
}

bool UIBase::IsVisible() {
  ValidateRoot();
  return root && root->activeSelf();
}

void UIBase::ValidateRoot() {
  if (!root) root = engine::Ref<engine::SceneObject>(gameObject());
}

IUIExtension* UIBase::UIExtension() {
  if (!findUIExtension) {
    findUIExtension = true;
    if (auto* ext = gameObject() ? gameObject()->GetComponent<IUIExtension>() : nullptr)
      uiExtension = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(ext));
  }
  return dynamic_cast<IUIExtension*>(uiExtension.Get());
}
