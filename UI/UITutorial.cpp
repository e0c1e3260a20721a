/*
 * Steps through the tutorial pages, with `current` as the one index that picks the dot, the
 * animation trigger and the instruction text. Show(page) and Turn() set it and then refresh all
 * three. Each list is bounds-checked on its own, so a page missing from one still gets the others.
 */
#include "UI/UITutorial.h"

#include "UI/UITutorialDot.h"
#include "engine/ui/UiAnimator.h"
#include "frame/SoundManager.h"

void UITutorial::Awake() {
  UIBase::Awake();
  if (dotTemp) {
    // Dots already in the list count towards the total, so only the shortfall is created.
    while (static_cast<int>(dots.size()) < totalTutorial) {
      engine::SceneObject* o = engine::Instantiate(dotTemp, dotHolder.Get());
      auto* dot = o ? o->GetComponent<UITutorialDot>() : nullptr;
      if (!dot) break;  // a template without a dot makes none
      dots.push_back(dot);
    }
  }
  MarkersOff();
}

void UITutorial::MarkersOff() {
  for (auto& dot : dots)
    if (dot) dot->Deactive();
}

void UITutorial::MarkCurrent() {
  if (current >= 0 && current < static_cast<int>(dots.size()) && dots[current]) dots[current]->Active();
}

void UITutorial::Trigger() {
  if (current < 0 || current >= static_cast<int>(triggers.size())) return;
  const std::string& name = triggers[current];
  if (anim) anim->SetTrigger(name);
  if (pageAnim) pageAnim->SetTrigger(name);
}

void UITutorial::ShowText() {
  if (intructionText && current >= 0 && current < static_cast<int>(intructions.size()))
    intructionText->SetText(intructions[current]);
}

void UITutorial::Show() { Show(0); }

void UITutorial::Show(int page) {
  MarkersOff();
  UIBase::Show();
  current = page >= 0 && page < totalTutorial ? page : 0;
  ShowText();
  Trigger();
  MarkCurrent();
}

void UITutorial::Turn(int step) {
  // Runs before `current` moves, while it still points at the old page's dot.
  if (current >= 0 && current < static_cast<int>(dots.size()) && dots[current]) dots[current]->Deactive();
  current += step;
  // With five pages, a step on from 4 gives 5 and wraps to 0; a step back from 0 gives -1 and
  // wraps to 4.
  if (current >= totalTutorial) current = 0;
  if (current < 0) current = totalTutorial - 1;
  Trigger();
  MarkCurrent();
  ShowText();
}

void UITutorial::Next() { Turn(1); }

void UITutorial::Previous() { Turn(-1); }

void UITutorial::ClickClose() {
  if (SoundManager* sound = SoundManager::Instance()) sound->ClickBtnSound();
  Hide();
}
