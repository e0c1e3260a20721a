#pragma once
// A button component whose click does nothing; scenes bind their own listeners to its button.
#include "engine/core/Component.h"

class UIButton : public engine::Component {
 public:
  void OnClick() {}
};
