/*
 * Checks two effects that change scene objects over time: a pop that plays when its object is
 * switched on, and an animator that shows one object of a state at a time. Tests switch objects or
 * fire triggers, advance time with Seconds and read scale, alpha or active flags.
 */
#include "UiTestKit.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EnablePop.h"
#include "engine/ui/UiAnimator.h"

namespace ui_test {

using Effects = UiTest;

TEST_F(Effects, PopReplaysEachTimeTheLabelIsSwitchedOn) {
  RectTransform* label = Make("Combo");
  auto* group = label->gameObject()->AddComponent<CanvasGroup>();
  auto* pop = label->gameObject()->AddComponent<EnablePop>();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    label->gameObject()->SetActive(true);
    EXPECT_TRUE(pop->isPlaying());
    // The starting look is applied on activation, before a frame runs, so the label does not flash
    // at full size.
    EXPECT_NEAR(label->transform().localScale().x, pop->startScale, 1e-5f);
    EXPECT_EQ(group->alpha, 0);
    // The extra 0.05 s carries the pop safely past its end.
    rt.Seconds(pop->duration + 0.05f);
    EXPECT_FALSE(pop->isPlaying());
    EXPECT_NEAR(label->transform().localScale().x, 1, 1e-5f);
    EXPECT_EQ(group->alpha, 1);
    label->gameObject()->SetActive(false);
  }
  // Switched off mid-pop: it does not stay small.
  label->gameObject()->SetActive(true);
  rt.Frames(1);
  label->gameObject()->SetActive(false);
  EXPECT_NEAR(label->transform().localScale().x, 1, 1e-5f);
}

TEST_F(Effects, AnimatorTriggersSwitchStatesAndStepFrames) {
  RectTransform* page = Make("Page");
  std::vector<Ref<SceneObject>> drag, tap;
  for (int i = 0; i < 3; ++i) drag.push_back(Make("drag" + std::to_string(i), page)->gameObject());
  tap.push_back(Make("tap0", page)->gameObject());
  auto* anim = page->gameObject()->AddComponent<UiAnimator>();
  anim->AddState({"Drag", drag, {}, 0.5f, true});
  anim->AddState({"Tap", tap, {}, 0.5f, true});
  anim->triggers.push_back({"page2", "Tap"});
  anim->Play("Drag");
  // One digit per object: the first three are the drag frames, the last is the tap frame.
  auto shown = [&] {
    std::string s;
    for (auto* v : {&drag, &tap})
      for (auto& o : *v) s += o->activeSelf() ? "1" : "0";
    return s;
  };
  EXPECT_EQ(shown(), "1000");
  rt.Seconds(0.5f);
  EXPECT_EQ(shown(), "0100");
  // One second is two steps of 0.5 s, from the second frame to the third and round to the first.
  rt.Seconds(1.0f);
  EXPECT_EQ(shown(), "1000");  // looped
  anim->SetTrigger("page2");
  EXPECT_EQ(anim->currentState(), "Tap");
  // Entering a state shows its first frame and hides those of the state it leaves.
  EXPECT_EQ(shown(), "0001");
  LogCapture log;
  anim->SetTrigger("nope");
  // An unknown trigger leaves the state as it was and logs a warning with its name.
  EXPECT_EQ(anim->currentState(), "Tap");
  EXPECT_TRUE(log.Contains("nope", LogLevel::Warning));
}

}  // namespace ui_test
