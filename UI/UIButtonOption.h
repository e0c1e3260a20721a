#pragma once
// A button of the option bar: its type decides what a tap does; toggle types remember their
// state and show it with the play screen's two backgrounds.
#include <memory>
#include <string>

#include "UI/IButtonHandler.h"
#include "engine/render/Sprite.h"

class UIButtonOption : public IButtonHandler {
 public:
  // Stored in scenes by number: never renumber.
  enum class ButtonOptionType {
    Setting = 0,
    Save = 1,
    DeleteOne = 2,
    DeleteAll = 3,
    Undo = 4,
    Time = 5,
    HideUI = 6,
    Pause = 7,
    Tutorial = 9,
    CamFollow = 10,
    AttackAll = 11,
    Tool = 12,
    BuilderMode = 13,
  };

  bool isActived = false;
  std::shared_ptr<engine::Sprite> activedSprite, normalSprite;  // the icon on child 0; optional
  ButtonOptionType optionType = ButtonOptionType::Setting;

  void OnClick();

  // The type's name as scenes name its button ("Option_<name>"); empty outside the table.
  static std::string TypeName(ButtonOptionType type);
  static bool IsToggleType(ButtonOptionType type);
  // What "btn_click" logs for the type; empty outside the table.
  static std::string AnalyticsType(ButtonOptionType type);
  // The selected character goes: a dead or dismembered human is destroyed, anything else goes
  // back to its pool. Nothing without a selection or a container.
  static void DeleteSelected();

 private:
  void Run();
  void ShowState();
};
