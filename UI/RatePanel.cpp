#include "UI/RatePanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "frame/SoundManager.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/PrefInfo.h"

namespace {

void ClickSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->ClickBtnSound();
}

}  // namespace

void RatePanel::Awake() {
  UIBase::Awake();
  instance = this;
}

void RatePanel::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void RatePanel::Show() {
  currentRate = -1;
  if (rateBtn) rateBtn->gameObject()->SetActive(false);
  for (auto& star : listActiveStars)
    if (star) star->SetActive(false);
  UIBase::Show();
}

void RatePanel::SelectStar(int stars) {
  ClickSound();
  // A star count the list cannot show is held to it: nothing outside the list is touched.
  const int shown = std::clamp(stars, 0, static_cast<int>(listActiveStars.size()));
  if (rateBtn) rateBtn->gameObject()->SetActive(true);
  for (int i = 0; i < static_cast<int>(listActiveStars.size()); ++i)
    if (listActiveStars[i]) listActiveStars[i]->SetActive(i < shown);
  currentRate = shown;
  if (shown >= 4) {
    PrefInfo::SetRated();
    if (GameController* gc = GameController::instance.Get()) {
      engine::Ref<RatePanel> self(this);
      gc->actionOnRate = [self] {
        if (self) self->RateToClose();
      };
      gc->RequestReview();
    }
  }
}

void RatePanel::Rate() {
  ClickSound();
  if (currentRate >= 0 && currentRate <= 3) Hide();
}

void RatePanel::RateToClose() { Hide(); }

void RatePanel::CloseRate() {
  engine::Log::Error("close rate");
  ClickSound();
  Hide();
}
