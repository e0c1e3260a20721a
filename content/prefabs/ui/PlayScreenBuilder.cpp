/*
 * Assembles the catalogue side of a play scene's interface and returns the UIPlay that holds
 * references to its parts. The coloured sprites are made first, because the item template captures
 * one of them and the category buttons draw another. The object tree follows, and its order
 * matters: the list area is created before the category column, so the column is drawn over it.
 * Taps do not reach UIPlay directly from here. Each button's listener calls the handler component
 * on its own object, except the follow button, which looks up the camera.
 */
#include <memory>
#include <string>
#include <vector>

#include "UI/UIButtonSpawnObject.h"
#include "UI/UIButtonTypeObject.h"
#include "UI/UIControlButtonV2.h"
#include "UI/UIPlay.h"
#include "content/art/ItemIcons.h"
#include "content/art/UiSprites.h"
#include "content/prefabs/ui/ControlBar.h"
#include "content/prefabs/ui/PlayInterface.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "content/scenes/UiBuild.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EnablePop.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "sandbox/CameraController.h"
#include "sandbox/GameController.h"

namespace content::play {

namespace {

using namespace engine;
using content::ui::Element;
using content::ui::Label;
using content::ui::Stretched;

// Layout of the 1920x1080 landscape reference, in canvas units.
constexpr float kReferenceH = 1080;
// This width is also the x where the list area starts and a part of the title's sideways shift, so
// changing it moves all three.
constexpr float kColumnW = 140;
constexpr float kListW = 428;
// The list area is made this much wider than the list, so that the arrow tab beyond the list's
// edge is not clipped.
constexpr float kArrowW = 64;
// Three tiles and two gaps of 10 take 3 * 116 + 2 * 10 = 368 units, exactly the kListW - 60 given
// to a row. A larger tile needs a wider list or fewer columns.
constexpr float kTile = 116;
constexpr float kTitleH = 40;

Color Hex(uint32_t rgb, float a = 1) { return Math::ColorFromHex(rgb, a); }

// A copy of a white shape in one colour, so the two states of a button can be two sprites.
std::shared_ptr<Sprite> Coloured(const std::shared_ptr<Sprite>& shape, const Color& c, const std::string& name) {
  // The shape must have a texture with four bytes per pixel. The pixels are copied, so the shared
  // shape keeps its own colours for its other users.
  const Texture2D& src = *shape->texture;
  std::vector<uint8_t> px = src.pixels();
  // Each channel is multiplied by the colour's, alpha included, and the fraction is dropped. White
  // takes the full colour, darker pixels a darker shade of it, and an opaque colour leaves the
  // shape's alpha as it was.
  for (size_t i = 0; i + 3 < px.size(); i += 4)
    for (int k = 0; k < 4; ++k) px[i + k] = static_cast<uint8_t>(px[i + k] * c[k]);
  auto tex = Texture2D::Create(src.width(), src.height(), px.data());
  tex->name = name;
  auto s = Sprite::Create(tex);
  s->name = name;
  // Without the border the copy could not be drawn sliced like the shape it came from.
  s->border = shape->border;
  return s;
}

struct Sprites {
  std::shared_ptr<Sprite> tile = content::art::MakeRoundedTile(24, 2, 0.7f);
  std::shared_ptr<Sprite> smallTile = content::art::MakeRoundedTile(14, 2, 0.6f);
  std::shared_ptr<Sprite> badge = content::art::MakeAdBadge(64);
  std::shared_ptr<Sprite> chevron = content::art::MakeChevron(64);
};

// The shapes are made on the first call and kept until the program ends. Later builds of the
// screen, and item tiles built from the template, share the same sprites.
const Sprites& Shapes() {
  static const Sprites s;
  return s;
}

// Adds a new Image, so pass a rect that has none yet. Slicing keeps the corners' size while the
// middle stretches, which lets one tile shape serve a 116-unit item and a full-height panel. The
// colour tints the sprite: pass white for a sprite that Coloured has already tinted.
Image* SlicedImage(RectTransform* rt, const std::shared_ptr<Sprite>& sprite, const Color& c) {
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->SetSprite(sprite);
  image->SetType(Image::Type::Sliced);
  image->SetColor(c);
  return image;
}

// The picture ignores raycasts, so a tap on an icon lands on the button under it. A null sprite is
// accepted for a picture that is filled in later, as the item tile's icon is.
Image* Picture(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size, std::shared_ptr<Sprite> sprite,
               const Color& c = {1, 1, 1, 1}) {
  auto* image = Element(name, parent, pos, size)->gameObject()->AddComponent<Image>();
  image->SetSprite(std::move(sprite));
  image->SetPreserveAspect(true);
  image->SetColor(c);
  image->raycastTarget = false;
  return image;
}

std::shared_ptr<Sprite> Icon(const std::string& key) {
  return AssetRegistry::Current().Load<Sprite>(key);
}

// An item tile: the background frame, the icon, the ad badge of a locked item and the title.
SceneObject* BuildItemButton(Transform* parent, const std::shared_ptr<Sprite>& back) {
  RectTransform* rt = SceneObject::Create("ItemButton", parent)->AddComponent<RectTransform>();
  rt->SetSizeDelta({kTile, kTile + kTitleH});
  auto* button = rt->gameObject()->AddComponent<Button>();
  auto* handler = rt->gameObject()->AddComponent<UIButtonSpawnObject>();

  // Measured from the tile's centre, the frame covers -38 to 78 and the title below it -78 to -38.
  // Together they fill the height of 156 without overlapping.
  RectTransform* frame = Element("Back", rt, {0, kTitleH / 2}, {kTile, kTile});
  handler->back = SlicedImage(frame, back, {1, 1, 1, 1});
  button->targetGraphic = handler->back.Get();
  handler->icon = Picture("Icon", frame, {0, 0}, {kTile - 14, kTile - 14}, nullptr);

  RectTransform* lock = Element("Lock", frame, {-6, -6}, {46, 46});
  // Anchor and pivot are both the top right corner, so the badge stays 6 units inside the frame's
  // corner whatever its size.
  lock->SetAnchors({1, 1}, {1, 1});
  lock->SetPivot({1, 1});
  auto* badge = lock->gameObject()->AddComponent<Image>();
  badge->SetSprite(Shapes().badge);
  badge->SetColor(Hex(0xffb300));
  badge->raycastTarget = false;
  handler->adsObj = lock->gameObject();

  Text* title = Label("Title", rt, {0, -(kTile / 2)}, {kTile + 12, kTitleH}, "", 21, true);
  title->SetColor(Hex(0xf1f3f7));
  title->SetLineSpacing(0.85f);
  handler->titleText = title;

  // The listener holds a Ref to the handler of this very tile and tests it before the call, so a
  // tap does nothing once the handler is gone.
  button->onClick.AddPersistentListener([h = Ref<UIButtonSpawnObject>(handler)] {
    if (h) h->Click();
  });
  return rt->gameObject();
}

// A group row: child 0 the group's title, child 1 the grid of its item buttons.
SceneObject* BuildRow(Transform* parent) {
  RectTransform* rt = SceneObject::Create("Row", parent)->AddComponent<RectTransform>();
  rt->SetSizeDelta({kListW - 60, 200});
  auto* layout = rt->gameObject()->AddComponent<VerticalLayoutGroup>();
  layout->SetSpacing(6);
  // The layout sets the children's width and height. Only the width is expanded to fill the row;
  // heights stay as preferred, so a row is as tall as its title and grid ask for.
  layout->SetChildControlSize(true, true);
  layout->SetChildForceExpand(true, false);

  Text* title = Label("Title", rt, {0, 0}, {kListW - 40, 40}, "", 30, true);
  title->SetAlignment(TextAnchor::MiddleLeft);
  title->SetColor(Hex(0xffd37a));
  title->gameObject()->AddComponent<LayoutElement>()->SetPreferredSize(-1, 40);

  RectTransform* grid = Element("Items", rt, {0, 0}, {kListW - 40, kTile + kTitleH});
  auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
  g->SetCellSize({kTile, kTile + kTitleH});
  g->SetSpacing({10, 12});
  // With three columns the grid grows downwards: four items make two lines, 2 * 156 + 12 = 324
  // units high.
  g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
  return rt->gameObject();
}

// The categories in catalogue order; the whole enumeration when no catalogue is loaded.
std::vector<TypeObject> Categories() {
  // A catalogue that is loaded but has no categories falls through to the enumeration too.
  // Catalogue entries are not checked for repeats, so a type listed twice gets two buttons.
  std::vector<TypeObject> out;
  if (GameController* game = GameController::instance.Get(); game && game->config)
    for (const ItemCategory& c : game->config->itemDatas) out.push_back(c.type);
  // The last name in the table is left out: 11 names would give the values 0 to 9. Writing the
  // test as i + 1 also keeps it right for an empty table, where size() - 1 would wrap round.
  if (out.empty())
    for (size_t i = 0; i + 1 < kTypeObjectNames.size(); ++i) out.push_back(static_cast<TypeObject>(i));
  return out;
}

// The enumeration's value is the index into the labels, so the two must keep the same order: value
// 2 reads "Guns". A value past the tenth label, or a negative one, which turns into a huge index,
// falls back to the type's own name.
std::string CategoryLabel(TypeObject t) {
  static const char* labels[] = {"Humans", "Melee", "Guns", "Bombs", "Build", "Tools", "Mechanic", "Chemistry", "Powers",
                                 "Blocks"};
  auto i = static_cast<size_t>(t);
  return i < std::size(labels) ? labels[i] : TypeObjectName(t);
}

// The canvas's height in layout units on this screen, at most the reference's.
float CanvasHeight(RectTransform* canvas) {
  // A missing canvas or scaler, a screen without a size and a scale of zero all give the reference
  // height, so the caller never divides by zero or gets an empty layout.
  auto* scaler = canvas ? canvas->gameObject()->GetComponent<CanvasScaler>() : nullptr;
  if (!scaler || Screen::width() <= 0 || Screen::height() <= 0) return kReferenceH;
  float scale = scaler->ComputeScale(Screen::width(), Screen::height());
  // A screen 1080 pixels high at scale 1.25 gives 1080 / 1.25 = 864 units. One 1536 pixels high at
  // scale 1 is cut to 1080.
  return scale > 0 ? std::min(kReferenceH, static_cast<float>(Screen::height()) / scale) : kReferenceH;
}

}  // namespace

// The canvas height is read once, here, and written into the sizes below, so they do not follow a
// later change of the screen's size. The option bar, tool panel and dialogs are not made here.
UIPlay* BuildPlayScreen(RectTransform* canvas) {
  const Sprites& shapes = Shapes();
  // Wide phones (20:9, 21:9) give the canvas less than the reference's 1080 units of height:
  // the column and the list take what the screen has.
  const float kScreenH = CanvasHeight(canvas);
  RectTransform* screen = Stretched("PlayScreen", canvas);
  auto* play = screen->gameObject()->AddComponent<UIPlay>();
  play->root = screen->gameObject();

  // Three pairs of sprites, one for each of two states. The colour is in the pixels, so a state
  // changes by swapping the sprite while the Image's tint stays white.
  play->unSelectObjectSprite = Coloured(shapes.tile, Hex(0x353d52), "CategoryTile");
  play->selectedObjectSprite = Coloured(shapes.tile, Hex(0xffb23f), "CategoryTileOpen");
  play->unSelectSpawnSprite = Coloured(shapes.tile, Hex(0x4a5470), "ItemTile");
  play->selectedSpawnSprite = Coloured(shapes.tile, Hex(0x7ee07a), "ItemTileSelected");
  play->buttonNormalSprite = Coloured(shapes.tile, Hex(0x353d52), "OptionTile");
  play->buttonActivedSprite = Coloured(shapes.tile, Hex(0xffb23f), "OptionTileOn");

  // The template's builder can run after this function has returned, so it captures its own shared
  // pointer to the sprite and not the local `play`.
  auto itemBack = play->unSelectSpawnSprite;
  play->buttonSpawnObjTemp = Prefab("UI/ItemButton", [itemBack](Transform* p) { return BuildItemButton(p, itemBack); });
  play->buttonHolderTemp = Prefab("UI/ItemRow", [](Transform* p) { return BuildRow(p); });
  play->controlBtnTem = ControlButtonTemplate();

  // The sliding list, drawn under the column it slides behind; the mask hides it there.
  RectTransform* area = Element("ListArea", screen, {kColumnW, 0}, {kListW + kArrowW, kScreenH});
  // With anchor and pivot at the top left, x = kColumnW puts the area's left edge on the column's
  // right edge. Whatever slides left of that line is clipped.
  area->SetAnchors({0, 1}, {0, 1});
  area->SetPivot({0, 1});
  area->gameObject()->AddComponent<RectMask>();
  RectTransform* list = Element("List", area, {0, 0}, {kListW, kScreenH});
  list->SetAnchors({0, 1}, {0, 1});
  list->SetPivot({0, 1});
  play->listRect = list;

  RectTransform* spawn = Element("SpawnHolder", list, {0, 0}, {kListW, kScreenH});
  play->spawnHolder = spawn;
  play->spawnMaxHeigh = kScreenH;
  RectTransform* panel = Stretched("Panel", spawn, 10);
  SlicedImage(panel, shapes.tile, Hex(0x1b2030, 0.86f));
  RectTransform* viewport = Stretched("Viewport", panel, 8);
  viewport->gameObject()->AddComponent<RectMask>();
  // The viewport takes the drags that scroll the rows.
  viewport->gameObject()->AddComponent<Image>()->SetColor({0, 0, 0, 0});
  RectTransform* content = Element("Content", viewport, {0, 0}, {0, 0});
  // The content spans the viewport's width and hangs from its top edge, so added rows make it grow
  // downwards and the first row stays at the top.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  auto* rows = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  rows->SetPadding({8, 8, 10, 24});
  rows->SetSpacing(14);
  rows->SetChildControlSize(true, true);
  rows->SetChildForceExpand(true, false);
  // Only the height is fitted, to the sum the rows ask for, which gives the scroll its range. The
  // width comes from the anchors and must stay unconstrained.
  content->gameObject()->AddComponent<ContentSizeFitter>()->SetFit(ContentSizeFitter::FitMode::Unconstrained,
                                                                    ContentSizeFitter::FitMode::PreferredSize);
  auto* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  play->contentTrans = &content->transform();

  // Idle item buttons wait here, switched off.
  RectTransform* parking = Element("Parking", screen, {0, 0}, {0, 0});
  parking->gameObject()->SetActive(false);
  play->adBlockHolder = &parking->transform();

  // The control mode of a selected character takes the catalogue's place.
  RectTransform* control = Element("ControlHolder", list, {0, 0}, {kListW, kScreenH});
  RectTransform* controlPanel = Stretched("Panel", control, 10);
  SlicedImage(controlPanel, shapes.tile, Hex(0x1b2030, 0.86f));
  Text* controlTitle = Label("Title", controlPanel, {0, -40}, {kListW - 40, 50}, "Controls", 40, true);
  controlTitle->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  RectTransform* controls = Element("Buttons", controlPanel, {0, -80}, {kListW - 48, 800});
  controls->SetAnchors({0.5f, 1}, {0.5f, 1});
  controls->SetPivot({0.5f, 1});
  auto* grid = controls->gameObject()->AddComponent<GridLayoutGroup>();
  grid->SetCellSize(kControlButtonCell);
  grid->SetSpacing({14, 12});
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
  play->controlButtonParent = &controls->transform();
  play->controlHolder = &control->transform();
  // Both holders fill the same place in the list, so the control one starts switched off and the
  // catalogue shows first.
  control->gameObject()->SetActive(false);

  // The arrow tab on the list's right edge slides it out and in.
  RectTransform* arrow = Element("Arrow", list, {-4, 0}, {kArrowW, 150});
  // The tab starts 4 units inside the list's right edge and ends at 428 - 4 + 64 = 488, within the
  // area's 492. As a child of the list it moves along with it.
  arrow->SetAnchors({1, 0.5f}, {1, 0.5f});
  arrow->SetPivot({0, 0.5f});
  Image* arrowBack = SlicedImage(arrow, shapes.smallTile, Hex(0x1b2030, 0.9f));
  arrow->gameObject()->AddComponent<Button>()->targetGraphic = arrowBack;
  auto* arrowBtn = arrow->gameObject()->AddComponent<UIButtonTypeObject>();
  // The tab uses the same handler class as the category buttons; these two flags are set in place
  // of a type and icons.
  arrowBtn->isScrollBtn = arrowBtn->isArrowBtn = true;
  Image* chevron = Picture("Chevron", arrow, {0, 0}, {40, 40}, shapes.chevron, Hex(0xffd37a));
  play->arrowScrollTrans = &chevron->transform();
  arrow->gameObject()->GetComponent<Button>()->onClick.AddPersistentListener([b = Ref<UIButtonTypeObject>(arrowBtn)] {
    if (b) b->OnClick();
  });

  // The category column.
  RectTransform* column = Element("TypeHolder", screen, {0, 0}, {kColumnW, kScreenH});
  // The list area hangs from the top left and the column stands on the bottom left; on a canvas
  // kScreenH high the two cover the same height.
  column->SetAnchors({0, 0}, {0, 0});
  column->SetPivot({0, 0});
  column->gameObject()->AddComponent<Image>()->SetColor(Hex(0x12151f, 0.92f));
  auto* stack = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  stack->SetPadding({10, 10, 12, 12});
  stack->SetSpacing(8);
  stack->SetChildControlSize(true, true);
  stack->SetChildForceExpand(true, true);
  play->typeHolder = column;
  play->typeMaxHeigh = kScreenH;
  for (TypeObject t : Categories()) {
    const std::string name = TypeObjectName(t);
    RectTransform* b = Element("Category_" + name, column, {0, 0}, {120, 100});
    // The preferred 40 is only the starting height, as the column shares out the space left over.
    // Ten categories on 1080 units get (1080 - 24 - 9 * 8) / 10 = 98.4 each, and on 864 units
    // 76.8.
    b->gameObject()->AddComponent<LayoutElement>()->SetPreferredSize(120, 40);
    Image* bg = SlicedImage(b, play->unSelectObjectSprite, {1, 1, 1, 1});
    b->gameObject()->AddComponent<Button>()->targetGraphic = bg;
    auto* btn = b->gameObject()->AddComponent<UIButtonTypeObject>();
    btn->type = t;
    // The icon's key comes from the type's name and not from the label on the button, so a label
    // can be reworded without losing its icon.
    auto emblem = Icon(content::art::CategoryIconKey(name));
    btn->icon = Picture("Icon", b, {0, 12}, {58, 58}, emblem);
    // Both states use the same emblem, so swapping the icon changes nothing to see; the background
    // sprite carries the state.
    btn->selectedIcon = btn->unselectIcon = emblem;
    Text* label = Label("Label", b, {0, -32}, {120, 28}, CategoryLabel(t), 20, true);
    label->rectTransform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    b->gameObject()->GetComponent<Button>()->onClick.AddPersistentListener([r = Ref<UIButtonTypeObject>(btn)] {
      if (r) r->OnClick();
    });
    // The first category built becomes the default one, so the catalogue's order decides it.
    if (!play->defaultSelectedBtn) play->defaultSelectedBtn = btn;
  }

  // The selected item's title over the world.
  Text* name = Label("ObjectName", screen, {(kColumnW + kListW) / 2, -64}, {900, 80}, "", 52, true);
  name->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  name->SetColor(Hex(0xffffff));
  name->gameObject()->AddComponent<EnablePop>();
  play->objectNameText = name;

  // Shown while the camera follows an object; a tap lets it go.
  RectTransform* follow = Element("FollowCamButton", screen, {-250, 70}, {220, 84});
  follow->SetAnchors({1, 0}, {1, 0});
  Image* followBg = SlicedImage(follow, shapes.tile, Hex(0x2b9d93));
  auto* followButton = follow->gameObject()->AddComponent<Button>();
  followButton->targetGraphic = followBg;
  Label("Label", follow, {0, 0}, {210, 70}, "Free camera", 28, true);
  // The camera is looked up at each tap, so it need not exist when the interface is built; without
  // one the tap does nothing.
  followButton->onClick.AddPersistentListener([] {
    if (CameraController* cam = CameraController::instance.Get()) cam->UnFollow();
  });
  follow->gameObject()->SetActive(false);
  play->followCamBtn = follow->gameObject();

  // Switching off the area takes the list, the control panel and the arrow with it. The title and
  // the follow button are not in this set and stay.
  play->uiCanHides = {column->gameObject(), area->gameObject()};
  return play;
}

}  // namespace content::play
