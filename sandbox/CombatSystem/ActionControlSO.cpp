/*
 * Gives the control actions their shared services: the default button background, the calls to the
 * control bar, and the loading from data. Register ties each type tag to a reader built by
 * RegisterAction, which fills the base fields first and then the fields of the concrete kind. The
 * helpers that touch the bar do nothing while no bar exists, so an action can also run without
 * one.
 */
#include "sandbox/CombatSystem/ActionControlSO.h"

#include "UI/UIControlButton.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/ui/Image.h"
#include "UI/UIControlAction.h"
#include "sandbox/CombatSystem/ActionActive.h"
#include "sandbox/CombatSystem/ActionActiveToggle.h"
#include "sandbox/CombatSystem/ActionActiveWeapon.h"
#include "sandbox/CombatSystem/ActionAttack.h"
#include "sandbox/CombatSystem/ActionAutoAttack.h"
#include "sandbox/CombatSystem/ActionAutoShooting.h"
#include "sandbox/CombatSystem/ActionDance.h"
#include "sandbox/CombatSystem/ActionDelete.h"
#include "sandbox/CombatSystem/ActionDropWeapon.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/CombatSystem/ActionLockCamera.h"
#include "sandbox/CombatSystem/ActionLockDrag.h"
#include "sandbox/CombatSystem/ActionRotate.h"
#include "sandbox/CombatSystem/ActionSit.h"
#include "sandbox/CombatSystem/ActionTeam.h"
#include "sandbox/CombatSystem/ActionWalkStraight.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/ConfigSO.h"

// Sets the common background from the game's config; without a controller or config the button
// keeps the sprite it has. A kind with its own background, such as ActionAutoAttack, overrides
// this.
void ActionControlSO::SpecialSet(UIControlButton* button) {
  if (!button || !GameController::instance || !GameController::instance->config) return;
  if (auto* image = button->GetComponent<engine::Image>()) image->SetSprite(GameController::instance->config->normalBG);
}

// Passes itself along so that the bar can tell the asking action from the others. Callers do this
// before they change their own state.
void ActionControlSO::DeactiveOthers() {
  if (UIControlAction* bar = UIControlAction::instance.Get()) bar->DeactiveAll(this);
}

// Find gives null when the object is null or has no ActionEntity, and that null is handed on to
// the bar as it is.
void ActionControlSO::CheckAction(engine::SceneObject* go) {
  if (UIControlAction* bar = UIControlAction::instance.Get()) bar->CheckAction(Find<ActionEntity>(go), this);
}

// The name is read without a fallback, unlike the colour and the toggle flag, while the three
// sprites are optional.
void ActionControlSO::ReadBase(ActionControlSO& a, const engine::DataReader& r) {
  a.bgColor = r.Get<engine::Color>("bgColor", engine::Color(1));
  a.isToggle = r.Get<bool>("isToggle", false);
  a.icon = r.OptionalRef<engine::Sprite>("icon");
  a.bg = r.OptionalRef<engine::Sprite>("bg");
  a.selectedSprite = r.OptionalRef<engine::Sprite>("selectedSprite");
  a.actionName = r.Get<std::string>("actionName");
}

namespace {
using engine::DataReader;

// An action whose reader adds `own` fields to the base's.
template <class T> void RegisterAction(engine::AssetRegistry& registry, const char* tag,
                                       void (*own)(T&, const DataReader&) = nullptr) {
  // The function pointer is captured by value, so the reader does not depend on this call's
  // parameters still being alive.
  registry.RegisterDataType<T>(tag, [own](T& a, const DataReader& r) {
    ActionControlSO::ReadBase(a, r);
    if (own) own(a, r);
  });
}
}  // namespace

// The extra readers are passed as plain function pointers, so these lambdas must not capture
// anything. A new kind of action needs its own entry here before its tag can be loaded.
void ActionControlSO::Register(engine::AssetRegistry& registry) {
  RegisterAction<ActionActive>(registry, "ActionActive", [](ActionActive& a, const DataReader& r) {
    a.claimSprite = r.OptionalRef<engine::Sprite>("claimSprite");
    a.shootSprite = r.OptionalRef<engine::Sprite>("shootSprite");
    a.attackName = r.Get<std::string>("attackName");
  });
  // A kind without extra fields leaves the second reader out; it is then null and only the base
  // fields are read.
  RegisterAction<ActionActiveToggle>(registry, "ActionActiveToggle");
  RegisterAction<ActionActiveWeapon>(registry, "ActionActiveWeapon", [](ActionActiveWeapon& a, const DataReader& r) {
    a.activeSprite = r.OptionalRef<engine::Sprite>("activeSprite");
  });
  RegisterAction<ActionAttack>(registry, "ActionAttack");
  RegisterAction<ActionAutoAttack>(registry, "ActionAutoAttack", [](ActionAutoAttack& a, const DataReader& r) {
    a.bgSprite = r.OptionalRef<engine::Sprite>("bgSprite");
  });
  RegisterAction<ActionAutoShooting>(registry, "ActionAutoShooting");
  RegisterAction<ActionDance>(registry, "ActionDance");
  RegisterAction<ActionDelete>(registry, "ActionDelete");
  RegisterAction<ActionDropWeapon>(registry, "ActionDropWeapon");
  RegisterAction<ActionLockCamera>(registry, "ActionLockCamera");
  RegisterAction<ActionLockDrag>(registry, "ActionLockDrag");
  RegisterAction<ActionRotate>(registry, "ActionRotate");
  RegisterAction<ActionSit>(registry, "ActionSit");
  RegisterAction<ActionTeam>(registry, "ActionTeam", [](ActionTeam& a, const DataReader& r) {
    a.sr = r.OptionalRef<engine::Sprite>("sr");
  });
  RegisterAction<ActionWalkStraight>(registry, "ActionWalkStraight");
}
