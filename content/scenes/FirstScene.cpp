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

RectTransform* Element(const char* name, RectTransform* parent, Vec2 pos, Vec2 size) {
  auto* o = SceneObject::Create(name, &parent->transform());
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}

Text* Label(const char* name, RectTransform* parent, Vec2 pos, Vec2 size, const char* text, int px, bool bold) {
  auto* t = Element(name, parent, pos, size)->gameObject()->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(px);
  t->SetFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
  t->SetAlignment(TextAnchor::MiddleCenter);
  return t;
}

// A canvas with a title, a bar that fills a step per tap, and a button that clicks.
void BuildStartCanvas() {
  auto* canvasObject = SceneObject::Create("Canvas");
  RectTransform* root = canvasObject->AddComponent<Canvas>()->rectTransform();
  canvasObject->AddComponent<CanvasScaler>();  // portrait reference 1080x1920, match width

  Label("Title", root, {0, 600}, {1000, 120}, "zeph sandbox", 56, true);

  auto* barBack = Element("Bar", root, {0, 0}, {640, 48})->gameObject()->AddComponent<Image>();
  barBack->SetColor(Math::ColorFromHex(0x202020, 0.8f));
  RectTransform* fillRect = Element("Fill", barBack->rectTransform(), {0, 0}, {-8, -8});
  fillRect->SetAnchors({0, 0}, {1, 1});
  auto* fill = fillRect->gameObject()->AddComponent<Image>();
  fill->SetColor(Math::ColorFromHex(0x46A758));
  fill->SetType(Image::Type::Filled);
  fill->SetFillMethod(Image::FillMethod::Horizontal);
  fill->SetFillAmount(0.3f);
  fill->raycastTarget = false;

  auto* buttonImage = Element("PlayButton", root, {0, -400}, {420, 150})->gameObject()->AddComponent<Image>();
  buttonImage->SetColor(Math::ColorFromHex(0xE5484D));
  auto* button = buttonImage->gameObject()->AddComponent<Button>();
  Label("Label", buttonImage->rectTransform(), {0, 0}, {420, 150}, "Play", 48, true);
  Ref<Image> bar = fill;
  button->onClick.AddPersistentListener([bar] {
    auto& audio = Runtime::Current().GetSystem<AudioSystem>();
    audio.PlayOneShot(audio.FindClip("click"));
    if (Image* f = bar.Get()) f->SetFillAmount(f->fillAmount() >= 1 ? 0.1f : f->fillAmount() + 0.1f);
  });
}

}  // namespace

// The first scene of the build until the game's own start-up scene exists.
void RegisterFirstScene() {
  engine::Runtime::Current().scenes().Register("FirstScene", [](engine::Scene&) {
    auto* ground = engine::SceneObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    BuildStartCanvas();
  });
}

}  // namespace content
