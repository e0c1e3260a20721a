#pragma once
// A button that plays the click sound and then reports the click to analytics.
#include <string>

#include "UI/IButtonHandler.h"

class UIButtonTracking : public IButtonHandler {
 public:
  std::string type;
  std::string screen;

  void Start() override;
  void Track();
};
