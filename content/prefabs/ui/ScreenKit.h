#pragma once
// The building blocks the game's screens and popups share: rounded sliced buttons with a label,
// the dark card of a popup and the dim that covers the world behind it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::ui {

// The shapes one scene's screens draw with, made once per scene build.
struct ScreenSprites {
  std::shared_ptr<engine::Sprite> tile, disc, adBadge, starFilled, starOutline, chevron, padlock, hand;
  static ScreenSprites Make();
};

struct ButtonStyle {
  engine::Color face;
  int labelPx = 40;
  engine::Color labelColor{1, 1, 1, 1};
};

// A rounded sliced button (darker rim, 0.95 press scale) with a bold centred label; `onClick`
// is bound as the content's listener. The scene object carries `name`.
engine::Button* RoundedButton(const ScreenSprites& s, const std::string& name, engine::RectTransform* parent,
                              engine::Vec2 pos, engine::Vec2 size, const std::string& label, const ButtonStyle& style,
                              std::function<void()> onClick);
// A rounded sliced image of `color`.
engine::Image* RoundedPanel(const ScreenSprites& s, const std::string& name, engine::RectTransform* parent,
                            engine::Vec2 pos, engine::Vec2 size, const engine::Color& color);
// A full-screen popup: the dim over the world (it also takes the touches) and, centred on it,
// the popup's dark card of `size`. Returns the card; the popup's root is the card's parent.
engine::RectTransform* Popup(const ScreenSprites& s, const std::string& name, engine::RectTransform* canvas,
                             engine::Vec2 size);
// A round close button in a card's top right corner.
engine::Button* CloseButton(const ScreenSprites& s, const std::string& name, engine::RectTransform* card,
                            std::function<void()> onClick);

// Colours shared by the screens.
namespace palette {
const engine::Color kCard = engine::Math::ColorFromHex(0x1B2230, 0.92f);
const engine::Color kDim = engine::Math::ColorFromHex(0x05080E, 0.6f);
const engine::Color kGreen = engine::Math::ColorFromHex(0x46A758);
const engine::Color kYellow = engine::Math::ColorFromHex(0xF5C542);
const engine::Color kRed = engine::Math::ColorFromHex(0xE5484D);
const engine::Color kBlue = engine::Math::ColorFromHex(0x3E8FE0);
const engine::Color kGrey = engine::Math::ColorFromHex(0x5A6478);
}  // namespace palette

}  // namespace content::ui
