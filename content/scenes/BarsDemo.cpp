// A development scene (--scene BarsDemo): the option bar, a selected crate with its control bar,
// and the tool panel in builder mode, over a plain floor.
#include "UI/UIControlAction.h"
#include "UI/UIPlay.h"
#include "UI/UITool.h"
#include "content/prefabs/ui/ControlBar.h"
#include "content/prefabs/ui/PlayInterface.h"
#include "content/scenes/UiBuild.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/ConfigSO.h"

namespace content {

namespace {

using namespace engine;

// Opens the bars once the scene is put together. The work waits for Start because it needs links
// the builder makes last: the crate and the play screen's tool panel.
class BarsDemoDirector : public Component {
 public:
  Ref<ActionEntity> crate;
  void Start() override {
    // Each step tests what it needs. Without a crate neither the holder nor the play screen is
    // given a selection, but the tool panel still opens.
    if (UIControlAction::instance && crate) UIControlAction::instance->SetActionEntity(crate.Get());
    if (UIPlay::instance && crate) UIPlay::instance->Control(crate.Get());
    if (UIPlay::instance && UIPlay::instance->uiTool) {
      UIPlay::instance->uiTool->Show();
    }
  }
};

void BuildBarsDemo(Scene&) {
  ui::MainCamera(Math::ColorFromHex(0x8fb8d8));
  auto* game = SceneObject::Create("GameController")->AddComponent<GameController>();
  // The controller has its config before the crate is instantiated, so the crate enters a scene
  // whose catalogue is already in place.
  game->config = AssetRegistry::Current().Load<ConfigSO>("config");
  auto* floor = SceneObject::Create("Floor");
  (void)floor;
  SceneObject* crateObj = Instantiate(AssetRegistry::Current().GetPrefab("Sandbox/Builder/WoodCrate"));
  crateObj->transform().SetPosition({-2, 1, 0});

  RectTransform* canvas = ui::MakeCanvas("Canvas");
  auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 1;

  // The play screen's part the control bar needs.
  RectTransform* playRoot = ui::Stretched("Play", canvas);
  // This UIPlay gets only the control holder, its button row, the button template and the tool
  // panel. The catalogue's fields stay unset, so the demo must not call on parts that use them.
  auto* play = playRoot->gameObject()->AddComponent<UIPlay>();
  RectTransform* control = ui::Element("ControlHolder", playRoot, {24, 24}, {900, 170});
  control->SetAnchors({0, 0}, {0, 0});
  control->SetPivot({0, 0});
  RectTransform* row = ui::Element("Buttons", control, {0, 0}, {900, 170});
  auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  layout->SetSpacing(12);
  layout->SetChildControlSize(false, false);
  layout->SetChildForceExpand(false, false);
  play->controlHolder = &control->transform();
  play->controlButtonParent = &row->transform();
  play->controlBtnTem = play::ControlButtonTemplate();
  // The holder starts switched off, as it does in BuildPlayScreen.
  control->gameObject()->SetActive(false);

  play::BuildControlAction(canvas);
  play::BuildOptionBar(canvas, play);
  // The panel is linked after the option bar has received `play`. That order works because the
  // bar's buttons look for the panel only when clicked.
  play->uiTool = play::BuildToolPanel(canvas);
  play::BuildClearDialog(canvas);

  auto* director = SceneObject::Create("Director")->AddComponent<BarsDemoDirector>();
  // The search covers the crate's children too. If it finds nothing the Ref stays empty, which the
  // director checks for.
  director->crate = crateObj->GetComponentInChildren<ActionEntity>();
}

}  // namespace

// Must run before the scene is asked for by this name.
void RegisterBarsDemo() { Runtime::Current().scenes().Register("BarsDemo", BuildBarsDemo); }

}  // namespace content
