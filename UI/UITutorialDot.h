#pragma once
// One page dot of the tutorial: the dot itself and its "current page" marker.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class UITutorialDot : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> currentDotObj;

  void Active();
  void Deactive();
  void Show();
  void Hide();
};
