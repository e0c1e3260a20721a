#pragma once
// Holds the selected character, makes one object's toggles exclusive, and hides when the
// selected character goes. The live control bar is filled by the play screen.
#include <vector>

#include "UI/UIBase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class ActionControlSO;
class ActionEntity;
class UIControlButton;
class ObjectorParent;

class UIControlAction : public UIBase {
 public:
  static inline engine::Ref<UIControlAction> instance;

  engine::Prefab temp;
  std::vector<engine::Ref<engine::Transform>> tempPoss;
  std::vector<engine::Ref<UIControlButton>> items;
  engine::Ref<engine::Transform> holder;
  engine::Ref<ActionEntity> currentActionEntity;

  void Awake() override;
  void Hide() override;

  void SetActionEntity(ActionEntity* entity);
  void DeactiveAll(ActionControlSO* o);
  void CheckAction(ActionEntity* ae, ActionControlSO* acs);
  bool IsActived() const;
  bool Check(ActionEntity* ae);
  void SetUp(ActionEntity* ae);
  void Clear();
  void MoveHolderTo(const engine::Vec3& worldPosition);

 private:
  void WatchContainer(ActionEntity* entity);
  UIControlButton* TakeButton();
  engine::Ref<ObjectorParent> watched_;  // the container whose recall ends the selection
};
