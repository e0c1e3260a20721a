/*
 * Holds the state of a screen with two faces: the item list in `spawnHolder` and the action
 * buttons of a character in `controlHolder`. SetUpButton shows the first and Control the second,
 * each switching the other off. Rows and buttons stay in their vectors and are reused once
 * inactive, so the pools grow to the largest need and do not shrink.
 */
#pragma once
// The play screen: the category column and the sliding catalogue list of the open category, the
// selected item, the control mode of a selected character, the banner layout, and the ways out
// of the scene (home, clear).
#include <memory>
#include <string>
#include <vector>

#include "UI/UIBase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sandbox/GameData/TypeObject.h"

class ActionEntity;
class NativeAdUIBlock;
class UIButtonSpawnObject;
class UIButtonTypeObject;
class UIControlButtonV2;
class UITool;

class UIPlay : public UIBase {
 public:
  static inline engine::Ref<UIPlay> instance;

  std::shared_ptr<engine::Sprite> unSelectObjectSprite, selectedObjectSprite;
  std::shared_ptr<engine::Sprite> unSelectSpawnSprite, selectedSpawnSprite;
  engine::Prefab controlBtnTem;
  engine::Prefab buttonSpawnObjTemp;
  engine::Prefab buttonHolderTemp;
  engine::Ref<engine::Transform> controlButtonParent;
  engine::Ref<engine::Transform> controlHolder;
  engine::Ref<engine::Transform> contentTrans;
  // The buttons of the open category in catalogue order; `items` below is the whole pool they come
  // from.
  std::vector<engine::Ref<UIButtonSpawnObject>> activedItems;
  std::vector<engine::Ref<UIButtonSpawnObject>> items;
  // The pool that Control draws on, separate from the list's buttons.
  std::vector<engine::Ref<UIControlButtonV2>> controlBtns;
  std::vector<engine::Ref<engine::SceneObject>> holderItems;
  engine::Ref<UIButtonTypeObject> defaultSelectedBtn;
  engine::Ref<UIButtonTypeObject> selectedBtn;
  engine::Ref<UIButtonSpawnObject> selectedSpawnBtn;
  std::vector<engine::Ref<engine::SceneObject>> uiCanHides;
  std::shared_ptr<engine::Sprite> buttonActivedSprite, buttonNormalSprite;
  engine::Ref<engine::SceneObject> followCamBtn;
  engine::Ref<engine::Text> objectNameText;
  engine::Ref<UITool> uiTool;
  engine::Ref<engine::RectTransform> listRect;
  // Distance between the open list at x = 0 and the closed one at x = -scrollX.
  int scrollX = 428;
  // Seconds for the full distance; a shorter slide takes proportionally less.
  float totalTimeScroll = 0.5f;
  engine::Vec2 targetPos{0};
  bool isScrolling = false;
  engine::Ref<engine::Transform> arrowScrollTrans;
  std::vector<engine::Ref<NativeAdUIBlock>> adBlocks;
  engine::Ref<engine::Transform> adBlockHolder;
  engine::Ref<engine::RectTransform> spawnHolder;
  engine::Ref<engine::RectTransform> typeHolder;
  // Heights without a banner. SetBanner subtracts from these and not from the current size, so
  // repeated calls do not add up.
  float typeMaxHeigh = 0;
  float spawnMaxHeigh = 0;

  void Awake() override;
  void Show() override;
  void Hide() override;

  bool IsControlling() const;
  void Control(ActionEntity* ae);
  void ActiveCameraBtn(bool shown);
  void SetBanner(bool isActive);
  void SetUpSpawnObjectUI(UIButtonTypeObject* btn);
  void ClearButton();
  void SetUpButton(TypeObject t);
  void ScrollToggle();
  void OnShow();
  void ShowNameObject(const std::string& title);
  void OnGoHome();
  void OnClearAll();
  void OnUIToggle(bool active);

  void OnDestroy() override;

 private:
  // Returns a row that may still be inactive; the caller activates it once it is filled.
  engine::SceneObject* GetParent();
  UIButtonSpawnObject* GetButton(engine::Transform* parent);
  engine::Routine Relayout();
  void SetRowLayouts(bool on);
  engine::Routine Slide();
  void TurnArrow(float x);

  // The latest slide, stopped before another starts so that a single routine moves the list.
  engine::RoutineHandle slide_;
};
