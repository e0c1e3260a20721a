#pragma once
// The star-rating popup: four or five stars ask the store for a review and end the prompts.
#include <vector>

#include "UI/UIBase.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

class RatePanel : public UIBase {
 public:
  std::vector<engine::Ref<engine::SceneObject>> listActiveStars;
  int currentRate = -1;
  engine::Ref<engine::Button> rateBtn;
  static inline engine::Ref<RatePanel> instance;

  void Awake() override;
  void OnDestroy() override;
  void Show() override;
  // Stars beyond the list are held to its length; a negative count fills none.
  void SelectStar(int stars);
  void Rate();
  void RateToClose();
  void CloseRate();
};
