#pragma once
// The base of the interface's buttons: puts the click sound first among the listeners that code
// adds to the button on the same object.
#include "engine/core/Component.h"

namespace engine {
class Button;
}

class IButtonHandler : public engine::Component {
 public:
  void Start() override;

 protected:
  engine::Button* button() const;
};
