#pragma once
// Base of the interface components. Each one binds itself to the RectTransform of its object
// when it wakes, so the interface walk reads an element's parts without searching components.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class RectTransform;
class Graphic;
class CanvasGroup;
class RectMask;
class LayoutGroup;
class ContentSizeFitter;
class LayoutElement;
class Canvas;

// What an element is made of besides its rectangle; filled by the components themselves.
struct UiSlots {
  Graphic* graphic = nullptr;
  CanvasGroup* group = nullptr;
  RectMask* mask = nullptr;
  LayoutGroup* layout = nullptr;
  ContentSizeFitter* fitter = nullptr;
  LayoutElement* element = nullptr;
  Canvas* canvas = nullptr;
};

class UiBehaviour : public Component {
 public:
  // The element's RectTransform (added on first use when the object has none).
  RectTransform* rectTransform() const;
  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void Bind(UiSlots& slots, bool attach) = 0;
  virtual void OnUiAwake() {}
  virtual void OnUiEnable() {}
  virtual void OnUiDisable() {}
  virtual void OnUiDestroy() {}
  // Asks for a new layout pass of the element's canvas.
  void MarkLayoutDirty() const;
  template <class T> static void BindSlot(T*& slot, T* self, bool attach) {
    if (attach) slot = self;
    else if (slot == self) slot = nullptr;
  }

 private:
  mutable Ref<RectTransform> rect_;
};

}  // namespace engine
