#pragma once
// The shop screen: a holder for its tab scroll view, with no behaviour of its own.
#include "UI/UIBase.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class UIShop : public UIBase {
 public:
  // The tab scroll view's object; the shop's tabs fill it.
  engine::Ref<engine::SceneObject> scrollViewHorizontal;
};
