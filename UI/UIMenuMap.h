#pragma once
// A second map list, filled like the home screen's but selecting nothing by itself.
#include "UI/UIMapList.h"

class UIMenuMap : public UIMapList {
 public:
  void Show() override;
};
