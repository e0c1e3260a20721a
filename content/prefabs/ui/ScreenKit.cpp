/*
 * Builds the shared pieces of the screens out of each other: a panel is a tinted tile, a button is
 * a panel with a press and a label, and a close button is a button given another face. The sprites
 * are made once with Make and passed to each call, so the pieces of a scene share them.
 */
#include "content/prefabs/ui/ScreenKit.h"

#include "content/art/ScreenArt.h"
#include "content/art/UiSprites.h"
#include "content/scenes/UiBuild.h"
#include "engine/core/SceneObject.h"

namespace content::ui {

using namespace engine;

ScreenSprites ScreenSprites::Make() {
  ScreenSprites s;
  s.tile = art::MakeRoundedTile(24, 2, 0.62f);
  s.disc = art::MakeDisc(64);
  s.adBadge = art::MakeAdBadge(64);
  s.starFilled = art::MakeStar(true, 96);
  s.starOutline = art::MakeStar(false, 96);
  s.chevron = art::MakeChevron(64);
  s.padlock = art::MakePadlock(64);
  s.hand = art::MakeHand(128);
  return s;
}

Image* RoundedPanel(const ScreenSprites& s, const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size,
                    const Color& color) {
  Image* image = Panel(name, parent, pos, size, color);
  image->SetSprite(s.tile);
  image->SetType(Image::Type::Sliced);
  return image;
}

engine::Button* RoundedButton(const ScreenSprites& s, const std::string& name, RectTransform* parent, Vec2 pos,
                              Vec2 size, const std::string& label, const ButtonStyle& style,
                              std::function<void()> onClick) {
  Image* face = RoundedPanel(s, name, parent, pos, size, style.face);
  auto* button = face->gameObject()->AddComponent<engine::Button>();
  button->pressScale = 0.95f;
  // An empty function is not bound, so a caller may pass none and add its listener later.
  if (onClick) button->onClick.AddPersistentListener(std::move(onClick));
  // An empty label creates no Text child, so code that looks for one must expect null.
  if (!label.empty()) {
    Text* text = Label("Label", face->rectTransform(), {0, 0}, size, label, style.labelPx, true);
    text->SetColor(style.labelColor);
    // Anchored to all four corners with no size of its own, the label follows the button when it
    // is resized.
    text->rectTransform()->SetAnchors({0, 0}, {1, 1});
    text->rectTransform()->SetSizeDelta({0, 0});
  }
  return button;
}

RectTransform* Popup(const ScreenSprites& s, const std::string& name, RectTransform* canvas, Vec2 size) {
  RectTransform* root = Stretched(name, canvas);
  Image* dim = root->gameObject()->AddComponent<Image>();
  dim->SetColor(palette::kDim);  // takes the touches meant for the world behind
  Image* card = RoundedPanel(s, "Card", root, {0, 0}, size, palette::kCard);
  // The popup's root is left active; a caller that wants it closed at first switches off the
  // card's parent.
  return card->rectTransform();
}

engine::Button* CloseButton(const ScreenSprites& s, const std::string& name, RectTransform* card,
                            std::function<void()> onClick) {
  // The slot holds the place in the corner and the button sits at its centre. Only the button
  // carries the plain `name`.
  RectTransform* corner = PinTo(Element(name + "Slot", card, {-20, -20}, {96, 96}), {1, 1});
  engine::Button* b = RoundedButton(s, name, corner, {0, 0}, {96, 96}, "X", {palette::kRed, 44}, std::move(onClick));
  Image* face = b->GetComponent<Image>();
  // RoundedButton has set a sliced tile. The disc must be drawn whole, so both the sprite and the
  // image type are replaced.
  face->SetSprite(s.disc);
  face->SetType(Image::Type::Simple);
  return b;
}

}  // namespace content::ui
