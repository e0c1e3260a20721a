#pragma once
// A pressable control: tints its graphic and shrinks a little while held, and raises onClick
// when released over itself. onClick runs the listeners bound by the content first, then
// those added by code, each in the order they were added (see UiEvent).
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

class Button : public UiBehaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
 public:
  UiEvent<> onClick;
  bool interactable = true;
  // The graphic that shows the state (the image on the same object unless set).
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressScale = 0.95f;

  // Interactable here and in every canvas group above.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  // What a tap does, also callable from code (the click sound, the action).
  void Press();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void LateUpdate() override;

 protected:
  void Bind(UiSlots&, bool) override {}
  void OnUiAwake() override;
  void OnUiDisable() override;

 private:
  void ShowState();
  void SetPressedLook(bool on);
  bool pressed_ = false;
  bool inside_ = false;
  bool shrunk_ = false;
  Vec3 restScale_{1};
};

}  // namespace engine
