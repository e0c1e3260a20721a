// A development scene (--scene CatalogueDemo): the play screen over a plain ground, with the
// game's configuration and save record, for looking at the catalogue on its own.
#include "UI/UIPlay.h"
#include "content/art/SolidBox.h"
#include "content/prefabs/ui/PlayInterface.h"
#include "content/scenes/UiBuild.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/SaveManager.h"

namespace content {

namespace {

using namespace engine;

class CatalogueDemoDirector : public Component {
 public:
  // Set by the builder once AddComponent has returned, so it is read in Start; a null or destroyed
  // screen simply leaves nothing shown.
  Ref<UIPlay> play;
  void Start() override {
    if (play) play->Show();
  }
};

void BuildCatalogueDemo(Scene&) {
  ui::MainCamera(Math::ColorFromHex(0x8FC9F0));
  // The box is 1 high and centred at -2.5, so its top face lies at y = -2.
  SolidBox("Ground", {60, 1, 8}, Math::ColorFromHex(0x7FA86A))->transform().SetPosition({0, -2.5f, 0});
  // A controller that is already running is kept, and its configuration with it. Only the
  // controller is tested, so the save manager is created or skipped along with it, and both are
  // given the same config object.
  if (!GameController::instance) {
    auto config = Resources::Load<ConfigSO>("config");
    SceneObject::Create("GameController")->AddComponent<GameController>()->config = config;
    SceneObject::Create("SaveManager")->AddComponent<SaveManager>()->config = config;
  }
  RectTransform* canvas = ui::MakeCanvas("Canvas");
  auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  // A match of 1 scales by height alone: a 1280 x 720 window gives 720 / 1080, about 0.67, and a
  // wider window gains room at the sides without changing the size of the controls.
  scaler->matchWidthOrHeight = 1;
  UIPlay* play = play::BuildPlayScreen(canvas);
  SceneObject::Create("Director")->AddComponent<CatalogueDemoDirector>()->play = play;
}

}  // namespace

void RegisterCatalogueDemo() { Runtime::Current().scenes().Register("CatalogueDemo", BuildCatalogueDemo); }

}  // namespace content
