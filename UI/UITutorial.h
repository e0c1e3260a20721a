#pragma once
// The tutorial popup: one of its pages at a time, with an instruction, an animation and page
// dots; next and previous wrap around.
#include <string>
#include <vector>

#include "UI/UIBase.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class UITutorialDot;
namespace engine {
class UiAnimator;
}

class UITutorial : public UIBase {
 public:
  engine::Ref<engine::Text> intructionText;
  std::vector<std::string> intructions;
  std::vector<std::string> triggers;
  engine::Ref<engine::Animator> anim;
  int totalTutorial = 5;
  engine::Prefab dotTemp;
  std::vector<engine::Ref<UITutorialDot>> dots;
  engine::Ref<engine::Transform> dotHolder;
  int current = 0;

  void Awake() override;
  // Page 0.
  void Show() override;
  // A page outside 0 .. totalTutorial - 1 opens page 0.
  void Show(int page);
  void Next();
  void Previous();
  void ClickClose();

  // The page picture's animator: fired with the same trigger as `anim`.
  engine::Ref<engine::UiAnimator> pageAnim;

 private:
  void Turn(int step);
  void MarkersOff();
  void MarkCurrent();
  void Trigger();
  void ShowText();
};
