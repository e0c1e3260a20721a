#include "content/scenes/HomeScene.h"

#include <string>

#include "UI/MapItemUI.h"
#include "UI/UIHomeScene.h"
#include "UI/UIMenu.h"
#include "UI/UIShop.h"
#include "content/art/ScreenArt.h"
#include "content/prefabs/ui/ScreenKit.h"
#include "content/scenes/UiBuild.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "sandbox/GameController.h"

namespace content {

namespace {

using namespace engine;
using ui::ScreenSprites;
namespace pal = ui::palette;

constexpr Vec2 kTileSize{560, 430};
constexpr int kMapIcons = 3;  // one per palette the maps are painted in

Image* Picture(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size, std::shared_ptr<Sprite> sprite,
               const Color& color = {1, 1, 1, 1}) {
  Image* image = ui::Panel(name, parent, pos, size, color);
  image->SetSprite(std::move(sprite));
  image->raycastTarget = false;
  return image;
}

// One map tile: the selection glow, the bordered face with the map's thumbnail and name, and the
// lock (a button of its own: a tap on it asks for the rewarded ad).
Prefab MapTileTemplate(const ScreenSprites& s) {
  return Prefab("MapTile", [s](Transform* parent) {
    auto* rt = SceneObject::Create("MapTile", parent)->AddComponent<RectTransform>();
    rt->SetSizeDelta(kTileSize);
    auto* tile = rt->gameObject()->AddComponent<MapItemUI>();
    // The glow sits behind the face, a little larger, shown on the selected tile only.
    Image* glow = ui::RoundedPanel(s, "Selected", rt, {0, 0}, kTileSize + Vec2{28, 28}, pal::kYellow);
    glow->raycastTarget = false;
    glow->gameObject()->SetActive(false);
    tile->currentObj = glow->gameObject();

    Image* face = ui::RoundedPanel(s, "Border", rt, {0, 0}, kTileSize, Math::ColorFromHex(0xF4F6FA));
    // The whole tile is the button (the face takes the touch), so the tile presses as one.
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = face;
    Ref<MapItemUI> self(tile);
    button->onClick.AddPersistentListener([self] { if (self) self->OnClick(); });
    tile->border = face;
    tile->normalSprite = s.tile;
    tile->selectedSprite = s.tile;

    tile->icon = Picture("Icon", face->rectTransform(), {0, 45}, {520, 292}, nullptr);
    Text* name = ui::Label("Name", face->rectTransform(), {0, -165}, {520, 70}, "", 44, true);
    name->SetColor(Math::ColorFromHex(0x1B2230));
    tile->mapNameText = name;

    // The lock covers the thumbnail: the picture dimmed, a padlock, and the ad badge that asks
    // for the rewarded video (below the tile's centre, so a tap there still reaches the tile).
    Image* lock = ui::Panel("Lock", face->rectTransform(), {0, 45}, {520, 292}, Math::ColorFromHex(0x0B0F16, 0.6f));
    lock->raycastTarget = false;
    Picture("Padlock", lock->rectTransform(), {0, 40}, {110, 110}, s.padlock);
    Button* badge = ui::RoundedButton(s, "MapLock", lock->rectTransform(), {0, -95}, {300, 76}, "", {pal::kGreen},
                                      [self] { if (self) self->ClickReward(); });
    Picture("Play", badge->rectTransform(), {-105, 0}, {52, 52}, s.adBadge, Math::ColorFromHex(0xFFFFFF));
    ui::Label("Text", badge->rectTransform(), {30, 0}, {220, 60}, "Unlock", 32, true);
    tile->lockBtn = badge->gameObject();
    tile->lockObj = lock->gameObject();
    return rt->gameObject();
  });
}

}  // namespace

void BuildHomeScene(Scene&) {
  ui::MainCamera(Math::ColorFromHex(0x16324F));
  RectTransform* root = ui::MakeCanvas("Canvas");
  const ScreenSprites s = ScreenSprites::Make();

  // The first map's landscape behind everything, darkened so the tiles stand out.
  Image* backdrop = Picture("Backdrop", root, {0, 0}, {0, 0}, art::MakeMapThumbnail(0, 960, 540));
  backdrop->rectTransform()->SetAnchors({0, 0}, {1, 1});
  Image* shade = ui::Panel("Shade", root, {0, 0}, {0, 0}, Math::ColorFromHex(0x0B1422, 0.55f));
  shade->rectTransform()->SetAnchors({0, 0}, {1, 1});
  shade->raycastTarget = false;

  RectTransform* titleBox = ui::PinTo(ui::Element("TitleBox", root, {64, -48}, {900, 170}), {0, 1});
  Text* title = ui::Label("Title", titleBox, {0, 25}, {900, 110}, "ZEPH SANDBOX", 56, true);
  title->SetAlignment(TextAnchor::MiddleLeft);
  Text* tag = ui::Label("Subtitle", titleBox, {0, -50}, {900, 50}, "Spawn, build, smash.", 30, false);
  tag->SetAlignment(TextAnchor::MiddleLeft);
  tag->SetColor(Math::ColorFromHex(0xC9D4E6));

  auto* home = root->gameObject()->AddComponent<UIHomeScene>();
  Ref<UIHomeScene> self(home);

  RectTransform* corner = ui::PinTo(ui::Element("TopRight", root, {-48, -48}, {560, 110}), {1, 1});
  ui::RoundedButton(s, "ShopButton", corner, {-60, 0}, {240, 110}, "Shop", {pal::kYellow, 44, Math::ColorFromHex(0x1B2230)},
                    [self] { if (self) self->ClickShop(); });
  ui::RoundedButton(s, "SettingsButton", corner, {205, 0}, {240, 110}, "Settings", {pal::kGrey, 40},
                    [self] { if (self) self->ClickSetting(); });

  ui::Label("Pick", root, {0, 330}, {1000, 60}, "Choose a map", 40, true);
  // The menu: a row of tiles centred on the screen.
  RectTransform* row = ui::Element("Maps", root, {0, 20}, {1800, kTileSize.y + 40});
  auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  layout->SetSpacing(64);
  layout->SetChildAlignment(TextAnchor::MiddleCenter);
  auto* menu = row->gameObject()->AddComponent<UIMenu>();
  menu->holder = &row->transform();
  menu->tileTemp = MapTileTemplate(s);
  menu->temp = Instantiate(menu->tileTemp, &row->transform())->GetComponent<MapItemUI>();
  for (int id = 0; id < kMapIcons; ++id) menu->mapIcons.push_back(art::MakeMapThumbnail(id));
  home->menu = menu;

  RectTransform* playSlot = ui::PinTo(ui::Element("BottomRight", root, {-64, 56}, {420, 150}), {1, 0});
  Button* play = ui::RoundedButton(s, "PlayButton", playSlot, {0, 0}, {420, 150}, "PLAY", {pal::kGreen, 56},
                                   [self] { if (self) self->ClickPlay(); });
  (void)play;

  // The shop: its tabs come with their own screen; until then an empty card with a close button.
  RectTransform* shopCard = ui::Popup(s, "Shop", root, {1200, 760});
  auto* shop = shopCard->transform().parent()->gameObject()->AddComponent<UIShop>();
  shop->hideOnAwake = true;
  shop->moveToLastSiblingOnShow = true;
  ui::Label("Title", shopCard, {0, 310}, {1000, 80}, "Shop", 52, true);
  Image* tabs = ui::RoundedPanel(s, "Tabs", shopCard, {0, -40}, {1100, 560}, Math::ColorFromHex(0x2A3346));
  tabs->raycastTarget = false;
  shop->scrollViewHorizontal = tabs->gameObject();
  Ref<UIShop> shopRef(shop);
  ui::CloseButton(s, "ShopClose", shopCard, [shopRef] { if (shopRef) shopRef->Hide(); });
  home->shop = shop;
}

}  // namespace content
