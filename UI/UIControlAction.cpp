#include "UI/UIControlAction.h"

#include <string>

#include "UI/UIControlButton.h"
#include "UI/UIControlButtonV2.h"
#include "UI/UIPlay.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/objects/ObjectorParent.h"

void UIControlAction::Awake() {
  UIBase::Awake();
  instance = this;
}

void UIControlAction::Hide() {
  currentActionEntity = nullptr;
  watched_ = nullptr;
  for (auto& b : items)
    if (b) b->Hide();
  // The live bar acts on the selection only, so without one it goes back to the catalogue.
  if (UIPlay* play = UIPlay::instance.Get(); play && play->IsControlling()) {
    for (auto& b : play->controlBtns)
      if (b) b->gameObject()->SetActive(false);
    play->controlHolder->gameObject()->SetActive(false);
    if (play->spawnHolder) play->spawnHolder->gameObject()->SetActive(true);
  }
  UIBase::Hide();
}

void UIControlAction::SetActionEntity(ActionEntity* entity) {
  if (!entity) return;
  currentActionEntity = entity;
  WatchContainer(entity);
}

// Recalling or deleting the selected object's container ends the selection: its buttons would
// act on an object that is no longer in play.
void UIControlAction::WatchContainer(ActionEntity* entity) {
  engine::Transform* parent = entity->transform().parent();
  ObjectorParent* container = parent ? parent->gameObject()->GetComponent<ObjectorParent>() : nullptr;
  if (!container || container == watched_.Get()) return;
  watched_ = container;
  engine::Ref<ActionEntity> watchedEntity(entity);
  engine::Ref<UIControlAction> self(this);
  container->actionOnDelete.push_back([self, watchedEntity] {
    if (self && watchedEntity && self->currentActionEntity.Get() == watchedEntity.Get()) self->Hide();
  });
}

void UIControlAction::DeactiveAll(ActionControlSO* o) {
  ActionEntity* ae = currentActionEntity.Get();
  if (!ae) return;
  // A copy: an action's Deactive may touch the selection.
  auto actions = ae->actions;
  for (auto& a : actions)
    if (a && a.get() != o) a->Deactive(ae->gameObject());
}

void UIControlAction::CheckAction(ActionEntity* ae, ActionControlSO* acs) {
  if (!ae || ae != currentActionEntity.Get()) return;
  for (auto& b : items)
    if (b && b->acs == acs) b->Check();
}

bool UIControlAction::IsActived() const { return gameObject()->activeInHierarchy(); }

bool UIControlAction::Check(ActionEntity* ae) {
  if (!ae || ae == currentActionEntity.Get()) {
    Hide();
    return false;
  }
  Clear();
  SetUp(ae);
  return true;
}

void UIControlAction::SetUp(ActionEntity* ae) {
  if (!ae) return;
  SetActionEntity(ae);
  size_t n = ae->actions.size();
  if (n == 0 || tempPoss.size() < n || !tempPoss[n - 1]) {
    engine::Log::Error("loi roi jkasjdskajdksadjsa: " + ae->gameObject()->name);
    return;
  }
  engine::Transform* layout = tempPoss[n - 1].Get();
  for (size_t i = 0; i < n; ++i) {
    UIControlButton* b = TakeButton();
    if (!b) return;
    int at = static_cast<int>(i);
    engine::Transform* slot = at < layout->childCount() ? layout->GetChild(at) : nullptr;
    b->SetUp(ae->actions[i].get(), slot);
  }
  Show();
}

UIControlButton* UIControlAction::TakeButton() {
  for (auto& b : items)
    if (b && !b->gameObject()->activeSelf()) return b.Get();
  engine::SceneObject* made = engine::Instantiate(temp, holder.Get());
  UIControlButton* b = made ? made->GetComponent<UIControlButton>() : nullptr;
  if (b) items.push_back(b);
  return b;
}

void UIControlAction::Clear() {
  for (auto& b : items)
    if (b) b->Hide();
}

void UIControlAction::MoveHolderTo(const engine::Vec3& worldPosition) {
  engine::Camera* cam = engine::Camera::main();
  auto* rect = holder ? holder->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!cam || !rect) return;
  engine::Vec3 p = cam->WorldToViewportPoint(worldPosition);
  rect->SetAnchors(engine::Vec2(p.x, p.y), engine::Vec2(p.x, p.y));
}
