#include "UI/UIButtonOption.h"

#include "UI/UIClearScene.h"
#include "UI/UIControlAction.h"
#include "UI/UIGame.h"
#include "UI/UIPlay.h"
#include "UI/UITool.h"
#include "UI/UIToolTabButton.h"
#include "UI/UITutorial.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "frame/ads/AdsUtility.h"
#include "frame/telemetry/FirebaseManager.h"
#include "sandbox/CameraController.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/GameController.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/objects/Objector.h"
#include "sandbox/objects/ObjectorParent.h"

using Type = UIButtonOption::ButtonOptionType;

namespace {

struct Row {
  Type type;
  const char* name;
  bool toggle;
  const char* analytics;
};

constexpr Row kRows[] = {
    {Type::Setting, "Setting", false, "settings"},  {Type::Save, "Save", false, ""},
    {Type::DeleteOne, "DeleteOne", false, "delete_one"}, {Type::DeleteAll, "DeleteAll", false, "delete_all"},
    {Type::Undo, "Undo", false, ""},                {Type::Time, "Time", true, "time"},
    {Type::HideUI, "HideUI", true, "hide_ui"},      {Type::Pause, "Pause", true, "pause"},
    {Type::Tutorial, "Tutorial", false, "tutorial"}, {Type::CamFollow, "CamFollow", false, "cam_follow"},
    {Type::AttackAll, "AttackAll", true, "attack_all"}, {Type::Tool, "Tool", true, "tool"},
    {Type::BuilderMode, "BuilderMode", true, "builder"},
};

const Row* Find(Type t) {
  for (const Row& r : kRows)
    if (r.type == t) return &r;
  return nullptr;
}

UITool* ToolPanel() { return UIPlay::instance ? UIPlay::instance->uiTool.Get() : nullptr; }

}  // namespace

std::string UIButtonOption::TypeName(Type type) {
  const Row* r = Find(type);
  return r ? r->name : "";
}

bool UIButtonOption::IsToggleType(Type type) {
  const Row* r = Find(type);
  return r && r->toggle;
}

std::string UIButtonOption::AnalyticsType(Type type) {
  const Row* r = Find(type);
  return r ? r->analytics : "";
}

void UIButtonOption::OnClick() {
  if (IsToggleType(optionType)) isActived = !isActived;
  Run();
  if (FirebaseManager::instance) FirebaseManager::instance->LogEventClick(AnalyticsType(optionType), "game");
  ShowState();
}

void UIButtonOption::Run() {
  GameController* game = GameController::instance.Get();
  CameraController* cam = CameraController::instance.Get();
  UIPlay* play = UIPlay::instance.Get();
  switch (optionType) {
    case Type::Setting:
      // Every way out of a play scene restores normal time and ends the pause first.
      if (game) game->LeavePlayScene();
      if (play) play->OnGoHome();
      break;
    case Type::DeleteOne:
      AdsUtility::ShowInterstitialAds("btn_deleteone", [] { DeleteSelected(); });
      break;
    case Type::DeleteAll:
      AdsUtility::ShowInterstitialAds("btn_deleteall", [] {
        if (UIGame::instance && UIGame::instance->uiClearScene) UIGame::instance->uiClearScene->Show();
      });
      break;
    case Type::Time:
      if (game) game->TimeScaleToggle(isActived);
      break;
    case Type::HideUI:
      if (play) play->OnUIToggle(!isActived);
      break;
    case Type::Pause:
      if (game) game->PauseToggle(isActived);
      break;
    case Type::Tutorial:
      if (UIGame::instance && UIGame::instance->uiTutorial) UIGame::instance->uiTutorial->Show();
      break;
    case Type::CamFollow:
      if (cam) cam->UnFollow();
      break;
    case Type::AttackAll:
      if (game) game->AttackAllToggle(isActived);
      break;
    case Type::Tool:
      if (UITool* tool = ToolPanel()) {
        if (isActived) {
          if (!tool->tabBtns.empty() && tool->tabBtns[0]) tool->tabBtns[0]->OnClick();
          tool->register_ = this;
        } else {
          tool->Hide();
        }
      }
      break;
    case Type::BuilderMode:
      if (UITool* tool = ToolPanel()) {
        if (isActived) {
          if (cam) cam->BuilderMode();
          tool->Show();
          tool->register_ = this;
          tool->SetUpBlockBuilder();
        } else {
          if (cam) cam->NormalMode();
          tool->Hide();
        }
      }
      break;
    case Type::Save:
    case Type::Undo:
      break;
  }
}

void UIButtonOption::ShowState() {
  UIPlay* play = UIPlay::instance.Get();
  if (auto* image = GetComponent<engine::Image>(); image && play)
    image->SetSprite(isActived ? play->buttonActivedSprite : play->buttonNormalSprite);
  if (!activedSprite || transform().childCount() == 0) return;
  if (auto* iconImage = transform().GetChild(0)->gameObject()->GetComponent<engine::Image>())
    iconImage->SetSprite(isActived ? activedSprite : normalSprite);
}

void UIButtonOption::DeleteSelected() {
  UIControlAction* bar = UIControlAction::instance.Get();
  ActionEntity* ae = bar ? bar->currentActionEntity.Get() : nullptr;
  if (!ae) return;
  engine::Transform* parent = ae->transform().parent();
  ObjectorParent* container = parent ? parent->gameObject()->GetComponent<ObjectorParent>() : nullptr;
  if (!container || !ObjectorPooling::instance) return;
  ObjectorPooling::instance->DeleteOrReCall(container);
  bar->Hide();
}
