#include "sandbox/CombatSystem/ActionControlSO.h"

#include "UI/UIControlButton.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/ui/Image.h"
#include "sandbox/CombatSystem/ActionDelete.h"
#include "sandbox/CombatSystem/ActionLockDrag.h"
#include "sandbox/CombatSystem/ActionRotate.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/ConfigSO.h"

void ActionControlSO::SpecialSet(UIControlButton* button) {
  if (!button || !GameController::instance || !GameController::instance->config) return;
  if (auto* image = button->GetComponent<engine::Image>()) image->SetSprite(GameController::instance->config->normalBG);
}

void ActionControlSO::ReadBase(ActionControlSO& a, const engine::DataReader& r) {
  a.bgColor = r.Get<engine::Color>("bgColor", engine::Color(1));
  a.isToggle = r.Get<bool>("isToggle", false);
  a.icon = r.OptionalRef<engine::Sprite>("icon");
  a.bg = r.OptionalRef<engine::Sprite>("bg");
  a.selectedSprite = r.OptionalRef<engine::Sprite>("selectedSprite");
  a.actionName = r.Get<std::string>("actionName");
}

namespace {
template <class T> void RegisterAction(engine::AssetRegistry& registry, const char* tag) {
  registry.RegisterDataType<T>(tag, [](T& a, const engine::DataReader& r) { ActionControlSO::ReadBase(a, r); });
}
}  // namespace

void ActionControlSO::Register(engine::AssetRegistry& registry) {
  RegisterAction<ActionDelete>(registry, "ActionDelete");
  RegisterAction<ActionLockDrag>(registry, "ActionLockDrag");
  RegisterAction<ActionRotate>(registry, "ActionRotate");
}
