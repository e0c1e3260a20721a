/*
 * Builds the in-game control widgets in code: the templates of pooled buttons, the action bar, the
 * option column, the tool panel and the clear-map dialog. Each builder lays out rectangles, adds
 * images and labels, then attaches the screen or button component and fills its fields with the
 * parts just made. Clicks reach those components through listeners that hold an engine::Ref and
 * test it before calling. Small helpers supply the common pieces, and one rounded tile sprite is
 * shared by the panels and dialog buttons. The option bar also registers its buttons with the
 * UIPlay it is given, so that screen has to exist first if they are to be known to it.
 */
#include <string>
#include <utility>
#include <vector>

#include "UI/UIButtonOption.h"
#include "UI/UIButtonSpawnObject.h"
#include "UI/UIClearScene.h"
#include "UI/UIControlAction.h"
#include "UI/UIControlButton.h"
#include "UI/UIControlButtonV2.h"
#include "UI/UIPlay.h"
#include "UI/UITool.h"
#include "UI/UIToolTabButton.h"
#include "content/art/ControlIcons.h"
#include "content/art/UiSprites.h"
#include "content/prefabs/ui/ControlBar.h"
#include "content/prefabs/ui/PlayInterface.h"
#include "content/scenes/UiBuild.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"

namespace content::play {

namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::Math::ColorFromHex;

const Color kPanel = ColorFromHex(0x1b1f27, 0.8f);
const Color kDim = ColorFromHex(0x000000, 0.55f);

// Takes the full asset key and asks whichever registry is current at the time of the call, so the
// registry must be in place before a builder runs.
std::shared_ptr<engine::Sprite> Sprite(const std::string& key) {
  return engine::AssetRegistry::Current().Load<engine::Sprite>(key);
}

// Shares one generated tile between its users. The cache is only a weak pointer: it does not keep
// the sprite alive, and once the last owner lets go the next call draws a new one.
std::shared_ptr<engine::Sprite> Tile() {
  static std::weak_ptr<engine::Sprite> cache;
  auto s = cache.lock();
  // The assignments run right to left, so s owns the new sprite before the weak cache sees it.
  // Storing it in the cache alone would let it expire at once.
  if (!s) cache = s = art::MakeRoundedTile(24, 1, 0.7f);
  return s;
}

// Sliced mode keeps the corners of the sprite at their size while the middle stretches, so one
// tile serves a small button and a wide panel. The image is returned for callers that go on to
// change it.
Image* SlicedImage(SceneObject* o, std::shared_ptr<engine::Sprite> sprite, const Color& tint) {
  auto* image = o->AddComponent<Image>();
  image->SetSprite(std::move(sprite));
  image->SetType(Image::Type::Sliced);
  image->SetColor(tint);
  return image;
}

// A pressable tile with a centred icon (the tile's first child).
engine::Button* IconButton(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size,
                           std::shared_ptr<engine::Sprite> face, const std::string& icon, float iconSize) {
  // The tile's Image and the Button end up on the same object; BuildToolPanel relies on this when
  // it tints its close button through GetComponent. The glyph ignores raycasts so that presses
  // land on the tile. The caller adds the click listener.
  RectTransform* rt = ui::Element(name, parent, pos, size);
  SlicedImage(rt->gameObject(), std::move(face), Color(1));
  Image* glyph = ui::Element("Icon", rt, {0, 0}, {iconSize, iconSize})->gameObject()->AddComponent<Image>();
  glyph->SetSprite(Sprite("Sprites/Icons/" + icon));
  glyph->raycastTarget = false;
  return rt->gameObject()->AddComponent<engine::Button>();
}

// A tile button with a label, for dialogs.
engine::Button* TextButton(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size, const std::string& text,
                           const Color& tint) {
  // The label gets the full button size. The Button is returned without a listener, and the dialog
  // chains its own onto it.
  RectTransform* rt = ui::Element(name, parent, pos, size);
  SlicedImage(rt->gameObject(), Tile(), tint);
  ui::Label("Label", rt, {0, 0}, size, text, 32, true);
  return rt->gameObject()->AddComponent<engine::Button>();
}

// The button takes the action's own sprites at their native size (a 150 tile, a 96 icon): they
// are drawn inside a face scaled down to the cell, so whatever the sprites, nothing leaves it.
constexpr float kNativeTile = 150;

// Splits the cell into a square face above a name strip. With a 116 by 156 cell the tile is 116
// and the strip 40: the face is centred 20 above the middle and the name 58 below it, so the two
// meet at -38.
SceneObject* BuildLiveButton(engine::Transform* parent) {
  const Vec2 cell = kControlButtonCell;
  const float tile = cell.x, nameH = cell.y - cell.x;
  auto* root = SceneObject::Create("Control", parent);
  auto* rt = root->AddComponent<RectTransform>();
  rt->SetSizeDelta(cell);
  auto* handler = root->AddComponent<UIControlButtonV2>();
  RectTransform* face = ui::Element("Face", rt, {0, nameH / 2}, {kNativeTile, kNativeTile});
  // Scaling the face instead of resizing it shrinks its child icon as well: 116 / 150 is about
  // 0.77, which draws the 96 icon at about 74.
  face->transform().SetLocalScale(engine::Vec3(tile / kNativeTile, tile / kNativeTile, 1));
  handler->bg = SlicedImage(face->gameObject(), Sprite("Sprites/Control/Off"), Color(1));
  Image* icon = ui::Element("Icon", face, {0, 0}, {96, 96})->gameObject()->AddComponent<Image>();
  icon->raycastTarget = false;
  icon->SetPreserveAspect(true);
  handler->icon = icon;
  handler->nameText = ui::Label("Name", rt, {0, -tile / 2}, {tile + 12, nameH}, "", 22, true);
  // The button sits on the root, which has no image of its own, so the graphic it acts on has to
  // be set to the face's background by hand.
  auto* button = root->AddComponent<engine::Button>();
  button->targetGraphic = handler->bg.Get();
  engine::Ref<UIControlButtonV2> self(handler);
  button->onClick.AddPersistentListener([self] {
    if (self) self->OnClick();
  });
  return root;
}

// Unlike the live button, the root always carries the Off sprite and bg points to a separate On
// image laid over it. The icon is created after the On image so that it is drawn above it.
SceneObject* BuildFirstVersionButton(engine::Transform* parent) {
  auto* root = SceneObject::Create("ControlV1", parent);
  auto* rt = root->AddComponent<RectTransform>();
  rt->SetSizeDelta({120, 120});
  SlicedImage(root, Sprite("Sprites/Control/Off"), Color(1));
  auto* handler = root->AddComponent<UIControlButton>();
  Image* on = ui::Element("On", rt, {0, 0}, {120, 120})->gameObject()->AddComponent<Image>();
  on->SetSprite(Sprite("Sprites/Control/On"));
  on->raycastTarget = false;
  handler->bg = on;
  Image* icon = ui::Element("Icon", rt, {0, 0}, {72, 72})->gameObject()->AddComponent<Image>();
  icon->raycastTarget = false;
  handler->icon = icon;
  auto* button = root->AddComponent<engine::Button>();
  engine::Ref<UIControlButton> self(handler);
  button->onClick.AddPersistentListener([self] {
    if (self) self->OnClick();
  });
  return root;
}

// The root holds the tile, the handler and the button together. The 112 icon leaves a margin of 12
// on each side of the 136 tile.
SceneObject* BuildToolItem(engine::Transform* parent) {
  auto* root = SceneObject::Create("ToolItem", parent);
  auto* rt = root->AddComponent<RectTransform>();
  rt->SetSizeDelta({136, 136});
  auto* handler = root->AddComponent<UIButtonSpawnObject>();
  handler->back = SlicedImage(root, Tile(), ColorFromHex(0x4a5263));
  Image* icon = ui::Element("Icon", rt, {0, 0}, {112, 112})->gameObject()->AddComponent<Image>();
  icon->raycastTarget = false;
  handler->icon = icon;
  // The badge sits in the upper right corner: its centre is at 44 and its half size is 22, so it
  // ends at 66, just inside the tile's edge at 68. It starts inactive, and adsObj gives the
  // handler the object to switch.
  Image* badge = ui::Element("Ad", rt, {44, 44}, {44, 44})->gameObject()->AddComponent<Image>();
  badge->SetSprite(art::MakeAdBadge(64));
  badge->raycastTarget = false;
  badge->gameObject()->SetActive(false);
  handler->adsObj = badge->gameObject();
  auto* button = root->AddComponent<engine::Button>();
  engine::Ref<UIButtonSpawnObject> self(handler);
  button->onClick.AddPersistentListener([self] {
    if (self) self->Click();
  });
  return root;
}

// A full-screen layer that dims the world behind a popup and takes its touches.
RectTransform* DimLayer(const std::string& name, RectTransform* canvas) {
  RectTransform* rt = ui::Stretched(name, canvas);
  rt->gameObject()->AddComponent<Image>()->SetColor(kDim);
  return rt;
}

}  // namespace

engine::Prefab ControlButtonTemplate() { return engine::Prefab("UI/ControlButton", BuildLiveButton); }
engine::Prefab ToolItemTemplate() { return engine::Prefab("UI/ToolItem", BuildToolItem); }

// Makes the bar and one set of slots for each action count from 1 to 6. The slots are bare
// positions; the buttons come from the temp prefab.
UIControlAction* BuildControlAction(RectTransform* canvas) {
  RectTransform* holder = ui::Element("ControlAction", canvas, {0, 0}, {720, 140});
  auto* bar = holder->gameObject()->AddComponent<UIControlAction>();
  bar->hideOnAwake = true;
  bar->holder = &holder->transform();
  bar->temp = engine::Prefab("UI/ControlButtonV1", BuildFirstVersionButton);
  // Layout n - 1 holds the slots for an object with n actions: a centred row.
  for (int n = 1; n <= 6; ++n) {
    // Slots are 130 apart around zero: two slots stand at -65 and 65, three at -130, 0 and 130.
    RectTransform* layout = ui::Element("Layout" + std::to_string(n), holder, {0, 0}, {0, 0});
    for (int i = 0; i < n; ++i)
      ui::Element("Slot" + std::to_string(i), layout, {(i - (n - 1) * 0.5f) * 130.0f, 0}, {120, 120});
    // Layouts must be pushed in rising order, because the index n - 1 is what ties a layout to its
    // action count.
    bar->tempPoss.push_back(&layout->transform());
  }
  return bar;
}

// Play may be null: the column is still built, but no sprites or buttons are handed over. The
// normal and active sprites are set only where the screen has none yet.
void BuildOptionBar(RectTransform* canvas, UIPlay* play) {
  auto off = Sprite("Sprites/Control/Off");
  auto on = Sprite("Sprites/Control/On");
  if (play && !play->buttonNormalSprite) play->buttonNormalSprite = off;
  if (play && !play->buttonActivedSprite) play->buttonActivedSprite = on;
  // Eleven buttons in a column that fits the shortest canvas of a 21:9 phone (about 940 units).
  RectTransform* bar = ui::Element("OptionBar", canvas, {-14, 0}, {96, 936});
  bar->SetAnchors({1, 0.5f}, {1, 0.5f});
  bar->SetPivot({1, 0.5f});
  SlicedImage(bar->gameObject(), Tile(), kPanel)->raycastTarget = false;
  auto* column = bar->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  // The height of 936 is used up exactly: 11 buttons of 76, 10 gaps of 8 and 10 of padding at top
  // and bottom. Adding a button or changing a size means working out the bar's height again.
  column->SetPadding({8, 8, 10, 10});
  column->SetSpacing(8);
  column->SetChildAlignment(engine::TextAnchor::UpperCenter);
  // The layout only positions the buttons; with control and expansion off they keep their own 76
  // by 76 size.
  column->SetChildControlSize(false, false);
  column->SetChildForceExpand(false, false);
  using T = UIButtonOption::ButtonOptionType;
  const std::vector<std::pair<T, const char*>> order = {
      {T::Setting, "Setting"}, {T::Pause, "Pause"},         {T::Time, "Time"},           {T::AttackAll, "AttackAll"},
      {T::CamFollow, "CamFollow"}, {T::HideUI, "HideUI"},   {T::Tool, "Tool"},           {T::BuilderMode, "BuilderMode"},
      {T::DeleteOne, "DeleteOne"}, {T::DeleteAll, "DeleteAll"}, {T::Tutorial, "Tutorial"},
  };
  for (auto& [type, icon] : order) {
    // The position is left at zero because the layout group places the button. The object name
    // matters: BuildBannerPlaceholders finds the delete button by "Option_DeleteOne".
    engine::Button* button =
        IconButton("Option_" + UIButtonOption::TypeName(type), bar, {0, 0}, {76, 76}, off, icon, 50);
    auto* option = button->gameObject()->AddComponent<UIButtonOption>();
    option->optionType = type;
    // Pause is the one option given its own pair of sprites here, the pause and play icons.
    if (type == T::Pause) {
      option->normalSprite = Sprite("Sprites/Icons/Pause");
      option->activedSprite = Sprite("Sprites/Icons/Play");
    }
    engine::Ref<UIButtonOption> self(option);
    button->onClick.AddPersistentListener([self] {
      if (self) self->OnClick();
    });
    // Hiding the interface leaves its own switch on screen.
    if (play && type != T::HideUI) play->uiCanHides.push_back(button->gameObject());
    if (play && type == T::CamFollow && !play->followCamBtn) play->followCamBtn = button->gameObject();
  }
}

// Anchored to the right edge with its pivot there too. The option bar takes up 14 + 96 = 110 units
// from that edge, so an offset of 130 leaves a gap of 20 between them.
UITool* BuildToolPanel(RectTransform* canvas) {
  RectTransform* panel = ui::Element("ToolPanel", canvas, {-130, 0}, {800, 640});
  panel->SetAnchors({1, 0.5f}, {1, 0.5f});
  panel->SetPivot({1, 0.5f});
  SlicedImage(panel->gameObject(), Tile(), kPanel);
  auto* tool = panel->gameObject()->AddComponent<UITool>();
  tool->hideOnAwake = true;
  tool->nameText = ui::Label("Title", panel, {0, 272}, {500, 64}, "Tool", 44, true);
  engine::Button* close = IconButton("ToolClose", panel, {356, 272}, {64, 64}, Tile(), "Close", 40);
  close->GetComponent<Image>()->SetColor(ColorFromHex(0xc0443a));
  engine::Ref<UITool> self(tool);
  close->onClick.AddPersistentListener([self] {
    if (self) self->OnClickRegisterButton();
  });
  RectTransform* tabs = ui::Element("Tabs", panel, {0, 192}, {760, 72});
  tool->tabBtnHolder = tabs->gameObject();
  const std::vector<std::pair<TypeObject, const char*>> tabList = {
      {TypeObject::tool, "Tools"}, {TypeObject::mechanic, "Mechanic"}, {TypeObject::chemistry, "Chemistry"},
      {TypeObject::power, "Powers"}};
  auto tabOff = Sprite("Sprites/Control/Off");
  auto tabOn = Sprite("Sprites/Control/On");
  for (size_t i = 0; i < tabList.size(); ++i) {
    auto [type, label] = tabList[i];
    // The 1.5 centres exactly four tabs, at -282, -94, 94 and 282. Each is 180 wide, which leaves
    // gaps of 8; another tab needs a new centre and spacing.
    RectTransform* rt = ui::Element("Tab_" + TypeObjectName(type), tabs, {(static_cast<float>(i) - 1.5f) * 188.0f, 0},
                                    {180, 64});
    Image* bg = SlicedImage(rt->gameObject(), tabOff, Color(1));
    ui::Label("Label", rt, {0, 0}, {180, 64}, label, 28, true);
    auto* tab = rt->gameObject()->AddComponent<UIToolTabButton>();
    tab->bg = bg;
    tab->type = type;
    tab->normalSprite = tabOff;
    tab->activedSprite = tabOn;
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    engine::Ref<UIToolTabButton> tabRef(tab);
    button->onClick.AddPersistentListener([tabRef] {
      if (tabRef) tabRef->OnClick();
    });
    tool->tabBtns.push_back(tab);
  }
  RectTransform* grid = ui::Element("Items", panel, {0, -64}, {760, 440});
  auto* layout = grid->gameObject()->AddComponent<engine::GridLayoutGroup>();
  // Five columns take 5 * 136 + 4 * 16 = 744 of the 760 width, and three rows take 3 * 136 + 2 *
  // 16 = 440, the full height of the grid.
  layout->SetCellSize({136, 136});
  layout->SetSpacing({16, 16});
  layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount, 5);
  layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
  tool->holder = &grid->transform();
  tool->itemTemp = ToolItemTemplate();
  // The item list starts with one inactive button made from the same template, so the panel shows
  // no empty tile.
  SceneObject* first = engine::Instantiate(tool->itemTemp, &grid->transform());
  first->SetActive(false);
  tool->items.push_back(first->GetComponent<UIButtonSpawnObject>());
  return tool;
}

// The component goes on the dimming layer, the parent of the box, so its object covers both.
// Cancel only hides the dialog, while the other button calls OnClickClear.
UIClearScene* BuildClearDialog(RectTransform* canvas) {
  RectTransform* dim = DimLayer("ClearDialog", canvas);
  auto* dialog = dim->gameObject()->AddComponent<UIClearScene>();
  dialog->hideOnAwake = true;
  dialog->moveToLastSiblingOnShow = true;
  RectTransform* box = ui::Element("Box", dim, {0, 0}, {760, 420});
  SlicedImage(box->gameObject(), Tile(), ColorFromHex(0x1b1f27, 0.92f));
  ui::Label("Title", box, {0, 130}, {700, 70}, "Clear the map?", 48, true);
  ui::Label("Body", box, {0, 40}, {700, 80}, "Everything you placed will be removed.", 30, false);
  engine::Ref<UIClearScene> self(dialog);
  TextButton("ClearCancel", box, {-170, -120}, {280, 100}, "Cancel", ColorFromHex(0x5a6273))
      ->onClick.AddPersistentListener([self] {
        if (self) self->Hide();
      });
  TextButton("ClearConfirm", box, {170, -120}, {280, 100}, "Clear", ColorFromHex(0xd0503c))
      ->onClick.AddPersistentListener([self] {
        if (self) self->OnClickClear();
      });
  return dialog;
}

}  // namespace content::play
