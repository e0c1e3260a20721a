#pragma once
// The base of every screen, panel and popup: shows and hides one root object, raising the events
// the content bound, and can hide itself when it is created.
#include "UI/IUIExtension.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiEvent.h"

class UIBase : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> root;
  bool hideOnAwake = false;
  bool moveToLastSiblingOnShow = false;
  engine::UiEvent<> onShow;
  engine::UiEvent<> onHide;

  void Awake() override;
  virtual void Show();
  virtual void Hide();
  // Whether the root itself is switched on, whatever its parents are.
  virtual bool IsVisible();

  // An empty root means the screen's own object.
  void ValidateRoot();
  // Looked up on the screen's own object on first use only.
  IUIExtension* UIExtension();

  bool IsAwaken() const { return isAwaken; }

 protected:
  bool isAwaken = false;

 private:
  bool findUIExtension = false;
  engine::Ref<engine::Component> uiExtension;  // the component that implements IUIExtension
};
