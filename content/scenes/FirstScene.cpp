/*
 * Registers a scene whose builder places a bare ground object and then lays out a canvas. After
 * that everything happens in the button's listener, which plays a sound and moves the bar on. The
 * bar's fill amount is the only state and lives in the image itself, so no component or per-frame
 * update is needed.
 */
#include "content/scenes/UiBuild.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content {

namespace {

using namespace engine;

// A canvas with a title, a bar that fills a step per tap, and a button that clicks.
void BuildStartCanvas() {
  RectTransform* root = ui::MakeCanvas("Canvas");
  ui::Label("Title", root, {0, 340}, {1200, 120}, "zeph sandbox", 56, true);
  Image* fill = ui::ProgressBar("Bar", root, {0, 60}, {640, 48}, Math::ColorFromHex(0x46A758));
  fill->SetFillAmount(0.3f);

  Image* buttonImage = ui::Panel("PlayButton", root, {0, -240}, {420, 150}, Math::ColorFromHex(0xE5484D));
  auto* button = buttonImage->gameObject()->AddComponent<Button>();
  ui::Label("Label", buttonImage->rectTransform(), {0, 0}, {420, 150}, "Play", 48, true);
  // The listener outlives this function, so it captures a Ref and checks it on each tap; if the
  // bar is gone, the click still sounds.
  Ref<Image> bar = fill;
  button->onClick.AddPersistentListener([bar] {
    Runtime::Current().GetSystem<AudioSystem>().PlayOneShot(Resources::Load<AudioClip>("Audio/click"));
    // A full bar wraps to 0.1, not to empty. The test is >= because repeated steps of 0.1f from
    // 0.3f need not land exactly on 1.
    if (Image* f = bar.Get()) f->SetFillAmount(f->fillAmount() >= 1 ? 0.1f : f->fillAmount() + 0.1f);
  });
}

}  // namespace

// A small interface demo, reachable with --scene FirstScene.
void RegisterFirstScene() {
  engine::Runtime::Current().scenes().Register("FirstScene", [](engine::Scene&) {
    auto* ground = engine::SceneObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    BuildStartCanvas();
  });
}

}  // namespace content
