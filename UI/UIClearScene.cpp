#include "UI/UIClearScene.h"

#include "UI/UIPlay.h"
#include "frame/SoundManager.h"
#include "sandbox/GameController.h"

namespace {
void ClickSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->ClickBtnSound();
}
}  // namespace

void UIClearScene::OnClickClear() {
  // The reload leaves the scene as every way out does: normal time, no pause.
  if (GameController::instance) GameController::instance->LeavePlayScene();
  ClickSound();
  if (UIPlay::instance) UIPlay::instance->OnClearAll();
}

void UIClearScene::Hide() {
  ClickSound();
  UIBase::Hide();
}
