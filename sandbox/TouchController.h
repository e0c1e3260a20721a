#pragma once
// Polls the primary pointer every frame and sends press, hold and release to the touch control
// the selected catalogue item needs: 0 the play controller, 1 the finger power, 2 the block
// builder. A press that starts over the interface opens no gesture; an open gesture's hold and
// release are delivered wherever the finger is.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class ITouchControl;

class TouchController : public engine::Component {
 public:
  static inline engine::Ref<TouchController> instance;

  engine::Vec3 currentTouch{0};
  // Index 0 the play controller, 1 the finger power, 2 the block builder; components of the scene.
  std::vector<engine::Ref<engine::Component>> controls;
  int currentIndex = 0;

  void ActiveTouch(int index) { currentIndex = index; }
  // The control at `currentIndex`, or none.
  ITouchControl* Current() const;

  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Component> ControlAt(int index) const;
  // A press away from the interface opened a gesture that has not been released yet.
  bool gestureOpen_ = false;
  engine::Ref<engine::Component> gestureControl_;
};
