/*
 * Drives the play screen, where opening a category refills a list of pooled rows and buttons and
 * slides it into view. SetUpSpawnObjectUI is the main path: ClearButton frees what the old
 * category used, SetUpButton takes rows and buttons for the new one, and OnShow starts the slide.
 * A pooled object counts as free while it is inactive, so changing the active state of a row or
 * button also changes who may take it. Banner changes arrive through hooks set in Show.
 */
#include "UI/UIPlay.h"

#include <algorithm>
#include <cmath>

#include "UI/UIButtonSpawnObject.h"
#include "UI/UIButtonTypeObject.h"
#include "UI/UIControlAction.h"
#include "UI/UIGame.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "frame/GameUtility.h"
#include "frame/Loader.h"
#include "frame/ads/AdsUtility.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/SaveManager.h"
#include "sandbox/objects/Objector.h"

using engine::SceneObject;
using engine::Transform;

void UIPlay::Awake() { UIBase::Awake(); }

void UIPlay::Show() {
  // The hooks capture nothing and look the screens up when called, so they keep no pointer to a
  // destroyed screen.
  if (!instance) {
    instance = this;
    // The frame's banner switch reaches the layout through these while this screen lives.
    AdsUtility::SetPlayScreenBannerHooks([](bool shown) {
      if (UIPlay* play = instance.Get()) play->SetBanner(shown);
    }, [](bool shown) {
      if (UIGame* game = UIGame::instance.Get()) game->OnFakeBanner(shown);
    });
  }
  UIBase::Show();
  SetUpSpawnObjectUI(defaultSelectedBtn.Get());
}

void UIPlay::Hide() { UIBase::Hide(); }

void UIPlay::OnDestroy() {
  // A screen that never registered must not remove the hooks of the one that did.
  if (instance.Get() == this) AdsUtility::ClearPlayScreenBannerHooks();
}

void UIPlay::ActiveCameraBtn(bool shown) {
  if (followCamBtn) followCamBtn->SetActive(shown);
}

void UIPlay::SetBanner(bool isActive) {
  engine::RectTransform* control = controlHolder ? controlHolder->gameObject()->GetComponent<engine::RectTransform>()
                                                 : nullptr;
  float h = 0;
  if (isActive) {
    bool ready = false;
    h = AdsUtility::GetBannerHeightInPixels(ready);
    // A canvas scale of 0 would make the height infinite; read it as unscaled.
    const float scale = UIGame::instance ? UIGame::instance->transform().localScale().x : 1.0f;
    // 120 pixels at a scale of 1.5 become 80 canvas units.
    if (scale > 0) h /= scale;
  }
  const float width = spawnHolder ? spawnHolder->sizeDelta().x : 0;
  // The panels lose `h` in height and move by half of it, so with a centred pivot one edge stays
  // put and the whole `h` is freed at the other.
  const engine::Vec2 pos{0, -h / 2};
  for (engine::RectTransform* panel : {control, spawnHolder.Get()}) {
    if (!panel) continue;
    panel->SetSizeDelta({width, spawnMaxHeigh - h});
    panel->SetAnchoredPosition(pos);
  }
  if (typeHolder) typeHolder->SetSizeDelta({typeHolder->sizeDelta().x, typeMaxHeigh - h});
}

void UIPlay::SetUpSpawnObjectUI(UIButtonTypeObject* btn) {
  if (!btn) return;
  // Must come before SetUpButton, or the new rows would be added to those of the old category.
  ClearButton();
  if (UIButtonTypeObject* open = selectedBtn.Get()) {
    open->OnDeselect();
    // The routine waits before it acts, so it works on the rows filled in below and not on the old
    // ones.
    StartRoutine(Relayout());
  }
  btn->OnSelect();
  selectedBtn = btn;
  SetUpButton(btn->type);
  OnShow();
}

void UIPlay::ClearButton() {
  Transform* park = adBlockHolder.Get();
  for (auto& item : items) {
    if (!item) continue;
    item->gameObject()->SetActive(false);
    // Parking takes the buttons out of their rows, so a reused row does not start with leftovers.
    if (park) item->transform().SetParent(park, false);
  }
  for (auto& row : holderItems)
    if (row) row->SetActive(false);
  // Native ad blocks come with their own issue; until then the list holds none.
}

void UIPlay::SetUpButton(TypeObject t) {
  if (spawnHolder) spawnHolder->gameObject()->SetActive(true);
  if (controlHolder) controlHolder->gameObject()->SetActive(false);
  // Opening the list ends control mode, so the controlled object loses its outline too.
  if (UIControlAction* control = UIControlAction::instance.Get())
    if (ActionEntity* entity = control->currentActionEntity.Get())
      if (auto* objector = entity->gameObject()->GetComponentInParent<Objector>(true)) objector->CancelOutline();
  activedItems.clear();
  if (UIButtonSpawnObject* selected = selectedSpawnBtn.Get()) selected->OnDeselected();
  selectedSpawnBtn = nullptr;

  GameController* game = GameController::instance.Get();
  const ItemCategory* category = game && game->config ? game->config->FindCategory(t) : nullptr;
  if (!category) return;
  const UserData* user = SaveManager::instance ? &SaveManager::instance->userData : nullptr;
  for (const ItemGroup& group : category->groups) {
    SceneObject* row = GetParent();
    Transform& rowTrans = row->transform();
    // A row needs its title as child 0 and its button container as child 1; one without both is
    // left inactive.
    if (rowTrans.childCount() < 2) continue;
    if (auto* title = rowTrans.GetChild(0)->gameObject()->GetComponent<engine::Text>()) title->SetText(group.key);
    Transform* buttons = rowTrans.GetChild(1);
    for (size_t i = 0; i < group.items.size(); ++i) {
      UIButtonSpawnObject* button = GetButton(buttons);
      if (!button) continue;
      const int index = static_cast<int>(i);
      // Without a save everything shows as locked.
      const bool locked = !user || !user->ItemUnlock(t, group.key, index);
      button->SetUp(group.items[i].get(), group.key, index, locked, t);
      // Scripts and tests find the button by its item.
      button->gameObject()->name = "Item_" + TypeObjectName(t) + "_" + group.key + "_" + std::to_string(index);
      activedItems.push_back(button);
    }
    // Until this call GetParent still sees the row as free and would hand it out again for the
    // next group.
    row->SetActive(true);
  }
}

SceneObject* UIPlay::GetParent() {
  for (auto& row : holderItems)
    if (row && !row->activeSelf()) return row.Get();
  SceneObject* row = engine::Instantiate(buttonHolderTemp, contentTrans.Get());
  if (!row) return nullptr;
  holderItems.push_back(row);
  // Numbered after the insertion, so the first row is "spawn 1".
  row->name = "spawn " + std::to_string(holderItems.size());
  return row;
}

UIButtonSpawnObject* UIPlay::GetButton(Transform* parent) {
  for (auto& item : items) {
    if (!item || item->gameObject()->activeSelf()) continue;
    item->transform().SetParent(parent, false);
    // Pool order need not match catalogue order; moving each button to the end keeps the items in
    // sequence.
    item->transform().SetAsLastSibling();
    return item.Get();
  }
  SceneObject* made = engine::Instantiate(buttonSpawnObjTemp, parent);
  auto* button = made ? made->GetComponent<UIButtonSpawnObject>() : nullptr;
  if (button) items.push_back(button);
  return button;
}

engine::Routine UIPlay::Relayout() {
  // Switches the content and its row layouts off, waits, and switches them on again, so the new
  // rows are laid out afresh.
  co_await engine::WaitSeconds(0.04f);
  SceneObject* content = contentTrans ? contentTrans->gameObject() : nullptr;
  if (content) content->SetActive(false);
  SetRowLayouts(false);
  co_await engine::WaitSeconds(0.1f);
  SetRowLayouts(true);
  if (content) content->SetActive(true);
}

void UIPlay::SetRowLayouts(bool on) {
  // Tests activeSelf, which stays true for rows in use while their content parent is hidden by
  // Relayout.
  for (auto& row : holderItems)
    if (row && row->activeSelf())
      if (auto* layout = row->GetComponent<engine::VerticalLayoutGroup>()) layout->SetEnabled(on);
}

void UIPlay::OnShow() {
  // Two slides at once would both write the list's position. A stopped one never reaches its own
  // reset of `isScrolling`, hence the next line.
  StopRoutine(slide_);
  isScrolling = false;
  if (!listRect) return;
  targetPos = {0, listRect->anchoredPosition().y};
  if (arrowScrollTrans) arrowScrollTrans->SetLocalEulerAngles({0, 0, 0});
  // The list jumps to its closed place first, so each opening slides in from there to 0.
  listRect->SetAnchoredPosition({static_cast<float>(-scrollX), targetPos.y});
  slide_ = StartRoutine(Slide());
}

void UIPlay::ScrollToggle() {
  // Flips the target, not the present position, so a tap in mid-slide turns the list back. The
  // exact comparison works because the target is set from these same two values.
  targetPos.x = targetPos.x == static_cast<float>(-scrollX) ? 0.0f : static_cast<float>(-scrollX);
  StopRoutine(slide_);
  slide_ = StartRoutine(Slide());
}

void UIPlay::TurnArrow(float x) {
  if (!arrowScrollTrans || scrollX == 0) return;
  engine::Vec3 e = arrowScrollTrans->localEulerAngles();
  // With `scrollX` 428 the arrow stands at 180 degrees when closed (x = -428), at 90 halfway (x =
  // -214) and at 0 when open.
  arrowScrollTrans->SetLocalEulerAngles({e.x, e.y, x / static_cast<float>(scrollX) * -180.0f});
}

engine::Routine UIPlay::Slide() {
  isScrolling = true;
  if (!listRect) {
    isScrolling = false;
    co_return;
  }
  const float from = listRect->anchoredPosition().x, to = targetPos.x;
  // Time follows distance, so the speed stays constant: the full 428 units take 0.5 seconds, a
  // turn from the middle 0.25.
  const float duration = scrollX > 0 ? std::abs(to - from) / static_cast<float>(scrollX) * totalTimeScroll : 0.0f;
  // Unscaled: the list answers the finger while the game is paused or in slow motion.
  for (float elapsed = 0; elapsed < duration;) {
    co_await engine::NextFrame();
    elapsed += engine::Time::unscaledDeltaTime();
    const float x = from + (to - from) * std::min(elapsed / duration, 1.0f);
    listRect->SetAnchoredPosition({x, listRect->anchoredPosition().y});
    TurnArrow(x);
  }
  // Also covers a duration of 0, where the loop never runs.
  listRect->SetAnchoredPosition({to, listRect->anchoredPosition().y});
  TurnArrow(to);
  isScrolling = false;
}

void UIPlay::ShowNameObject(const std::string& title) {
  if (!objectNameText) return;
  SceneObject* label = objectNameText->gameObject();
  // Switched off and on so that the label is activated anew even if it was already showing.
  label->SetActive(false);
  objectNameText->SetText(title);
  label->SetActive(true);
}

void UIPlay::OnGoHome() {
  // Without a controller the time scale is reset here, so a paused or slowed clock is not carried
  // into the home scene.
  if (GameController* game = GameController::instance.Get()) game->LeavePlayScene();
  else engine::Time::SetTimeScale(1);
  // The counterpart of UIMapList::LoadMap, which turns the banner on once the map is loaded.
  AdsUtility::SetBannerVisibility(false);
  if (Loader* loader = Loader::Instance.Get()) loader->LoadScene(GameUtility::HOME_SCENE, [] {}).Forget();
}

void UIPlay::OnClearAll() {
  if (GameController* game = GameController::instance.Get()) game->LeavePlayScene();
  engine::Scene* scene = engine::Runtime::Current().scenes().GetActiveScene();
  // Clearing means loading the active scene again under its own name, not removing objects one by
  // one.
  if (!scene) return;
  if (Loader* loader = Loader::Instance.Get()) loader->LoadScene(scene->name()).Forget();
}

void UIPlay::OnUIToggle(bool active) {
  for (auto& o : uiCanHides)
    if (o) o->SetActive(active);
}
