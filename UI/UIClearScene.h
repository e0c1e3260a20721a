#pragma once
// The confirmation dialog that reloads the play scene to clear it.
#include "UI/UIBase.h"

class UIClearScene : public UIBase {
 public:
  void OnClickClear();
  void Hide() override;
};
