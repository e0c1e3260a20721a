#include "sandbox/TouchController.h"

#include "engine/input/Input.h"
#include "frame/GameUtility.h"
#include "sandbox/ITouchControl.h"

ITouchControl* TouchController::Current() const {
  return dynamic_cast<ITouchControl*>(ControlAt(currentIndex).Get());
}

void TouchController::Awake() { instance = this; }

void TouchController::Update() {
  using engine::Input;
  bool down = Input::GetMouseButtonDown(0);
  bool held = Input::GetMouseButton(0);
  bool up = Input::GetMouseButtonUp(0);
  // Only a press is refused over the interface; a gesture that is open keeps its hold and
  // release wherever the finger goes, so a held body is never left hanging on the joint.
  if (down) gestureOpen_ = !GameUtility::IsPointerOverUIObject();
  if (!gestureOpen_) return;
  // The control is the one the gesture started with, even if the selection changes meanwhile.
  if (down) gestureControl_ = ControlAt(currentIndex);
  auto* control = dynamic_cast<ITouchControl*>(gestureControl_.Get());
  if (!control) {
    if (up) gestureOpen_ = false;
    return;
  }
  if (down) control->OnTouch();
  if (held || down) control->OnDrag();
  if (up) {
    gestureOpen_ = false;
    control->OnRelease();
  }
}

engine::Ref<engine::Component> TouchController::ControlAt(int index) const {
  if (index < 0 || index >= static_cast<int>(controls.size())) return {};
  return controls[index];
}
