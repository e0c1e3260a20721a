// The play scene's interface root: the canvas, the game root with the screens the other
// builders make, and the popups of the game root itself (unlock offer, rating, tutorial).
#include <string>
#include <vector>

#include "UI/RatePanel.h"
#include "UI/UIClearScene.h"
#include "UI/UIGame.h"
#include "UI/UIPlay.h"
#include "UI/UIShowAds.h"
#include "UI/UITool.h"
#include "UI/UITutorial.h"
#include "UI/UITutorialDot.h"
#include "content/art/ScreenArt.h"
#include "content/prefabs/ui/PlayInterface.h"
#include "content/prefabs/ui/ScreenKit.h"
#include "content/scenes/UiBuild.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiAnimator.h"
#include "sandbox/GameController.h"

namespace content::play {

namespace {

using namespace engine;
using ui::ButtonStyle;
using ui::ScreenSprites;
namespace pal = ui::palette;

// For decoration only: raycasts are off, so a picture on a button never takes the button's press.
// The sprite may be null when it is to be set later, as with the unlock offer's item icon.
Image* Picture(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size, std::shared_ptr<Sprite> sprite,
               const Color& color = {1, 1, 1, 1}, bool sliced = false) {
  Image* image = ui::Panel(name, parent, pos, size, color);
  image->SetSprite(std::move(sprite));
  if (sliced) image->SetType(Image::Type::Sliced);
  image->raycastTarget = false;
  return image;
}

// The popup helper returns the card, but the component is put on the card's parent, so that its
// object contains the whole popup and not just the card's contents. The rating and tutorial popups
// do the same.
UIShowAds* BuildUnlockOffer(const ScreenSprites& s, RectTransform* canvas) {
  RectTransform* card = ui::Popup(s, "UnlockOffer", canvas, {960, 640});
  auto* offer = card->transform().parent()->gameObject()->AddComponent<UIShowAds>();
  offer->hideOnAwake = true;
  offer->moveToLastSiblingOnShow = true;
  ui::Label("Title", card, {0, 240}, {880, 80}, "Unlock for free!", 52, true);
  ui::RoundedPanel(s, "IconTile", card, {0, 40}, {260, 260}, Math::ColorFromHex(0xE9EEF6));
  // Created without a sprite and handed to the offer through itemIcon. Keeping the aspect stops an
  // icon that is not square from being stretched to the 220 square.
  Image* icon = Picture("ItemIcon", card, {0, 40}, {220, 220}, nullptr);
  icon->SetPreserveAspect(true);
  offer->itemIcon = icon;
  ui::Label("Body", card, {0, -140}, {880, 60}, "Watch a short video to keep this item for good.", 30, false);
  Ref<UIShowAds> self(offer);
  // The leading spaces in the label push its centred text to the right, making room for the badge,
  // which covers x from -142 to -78 on the button.
  Button* yes = ui::RoundedButton(s, "OfferYes", card, {170, -240}, {340, 110}, "   Unlock", {pal::kGreen, 44},
                                  [self] { if (self) self->ClickReward(); });
  Picture("AdBadge", yes->rectTransform(), {-110, 0}, {64, 64}, s.adBadge, pal::kYellow);
  ui::RoundedButton(s, "OfferNo", card, {-190, -240}, {300, 110}, "No thanks", {pal::kGrey, 40},
                    [self] { if (self) self->ClickNo(); });
  return offer;
}

// Builds five star buttons, each an outline with a filled star on top, and passes the filled ones
// to the panel in order.
RatePanel* BuildRatePopup(const ScreenSprites& s, RectTransform* canvas) {
  RectTransform* card = ui::Popup(s, "RatePopup", canvas, {1000, 640});
  auto* rate = card->transform().parent()->gameObject()->AddComponent<RatePanel>();
  rate->hideOnAwake = true;
  rate->moveToLastSiblingOnShow = true;
  Ref<RatePanel> self(rate);
  ui::Label("Title", card, {0, 220}, {880, 80}, "Having fun?", 52, true);
  ui::Label("Body", card, {0, 140}, {880, 60}, "Tell us with five stars!", 32, false);
  for (int i = 0; i < 5; ++i) {
    // A fresh constant in each pass, captured by value, so every listener keeps its own number.
    // SelectStar receives 1 to 5, while the loop and the list count from 0.
    const int stars = i + 1;
    Button* star = ui::RoundedButton(s, "RateStar_" + std::to_string(stars), card, {-320.0f + i * 160.0f, -10},
                                     {140, 140}, "", {Math::ColorFromHex(0x8893A8)},
                                     [self, stars] { if (self) self->SelectStar(stars); });
    // The rounded button's own image is reused for the outline. It goes back to Simple, since
    // slicing would distort a star shape.
    Image* outline = star->GetComponent<Image>();
    outline->SetSprite(s.starOutline);
    outline->SetType(Image::Type::Simple);
    Image* filled = Picture("Filled", star->rectTransform(), {0, 0}, {140, 140}, s.starFilled, pal::kYellow);
    // Entry i belongs to star i + 1, so the push order must follow the loop. The filled star
    // ignores raycasts, and the tap goes to the button beneath it.
    rate->listActiveStars.push_back(filled->gameObject());
  }
  rate->rateBtn = ui::RoundedButton(s, "RateButton", card, {0, -220}, {360, 110}, "Rate", {pal::kGreen, 44},
                                    [self] { if (self) self->Rate(); });
  ui::CloseButton(s, "RateClose", card, [self] { if (self) self->CloseRate(); });
  return rate;
}

// The first builder item's icon, when the catalogue has made one.
std::shared_ptr<Sprite> CatalogueIcon(TypeObject category) {
  // Searches the groups of the given category in order and returns the first icon found, skipping
  // null items and items without one. A missing controller, config or category gives null, which
  // callers must handle. The tutorial pictures ask while they are being built, so an icon that
  // appears later does not change them.
  GameController* gc = GameController::instance.Get();
  if (!gc || !gc->config) return nullptr;
  const ItemCategory* cat = gc->config->FindCategory(category);
  if (!cat) return nullptr;
  for (const ItemGroup& g : cat->groups)
    for (const auto& item : g.items)
      if (item && item->iconTexture) return item->iconTexture;
  return nullptr;
}

// A crate: the builder icon when there is one, else a wooden tile.
Image* Crate(const ScreenSprites& s, RectTransform* parent, Vec2 pos, float size) {
  // The slat of the fallback is sized in proportion to the crate: a crate of 110 gets a slat of 88
  // by 17.6, so it looks alike at each size used.
  if (auto icon = CatalogueIcon(TypeObject::builder)) return Picture("Crate", parent, pos, {size, size}, icon);
  Image* crate = Picture("Crate", parent, pos, {size, size}, s.tile, Math::ColorFromHex(0xC08A4E), true);
  Picture("Slat", crate->rectTransform(), {0, 0}, {size * 0.8f, size * 0.16f}, s.tile, Math::ColorFromHex(0x8E6234),
          true);
  return crate;
}

// A small character: head, torso and legs in a team colour.
RectTransform* Figure(const ScreenSprites& s, RectTransform* parent, Vec2 pos, const Color& team) {
  // The parts overlap slightly so no gap shows: legs cover y from -85 to -25, torso from -30 to 40
  // and head from 38 to 86. Together they fill the height of 170.
  RectTransform* f = ui::Element("Figure", parent, pos, {80, 170});
  Picture("Legs", f, {0, -55}, {46, 60}, s.tile, Math::ColorFromHex(0x33415C), true);
  Picture("Torso", f, {0, 5}, {62, 70}, s.tile, team, true);
  Picture("Head", f, {0, 62}, {48, 48}, s.disc, Math::ColorFromHex(0xF1C9A5));
  return f;
}

Image* Hand(const ScreenSprites& s, RectTransform* parent, Vec2 pos) {
  return Picture("Hand", parent, pos, {110, 110}, s.hand);
}

// One page's animation: frames shown one after the other.
struct PageFrames {
  // Serves both as the name of the animator state and as the entry in the tutorial's trigger list,
  // and it prefixes the frame object names.
  std::string trigger;
  std::vector<RectTransform*> frames;
};

// The five pages' pictures, drawn on a stage of the first map's palette.
std::vector<PageFrames> BuildPictures(const ScreenSprites& s, RectTransform* picture) {
  // Draws the frames as children of the given picture and returns them grouped by page. The pages
  // must stay in the order of kInstructions, because the two are matched by index.
  const Color cyan = Math::ColorFromHex(0x33F2FF);
  std::vector<PageFrames> pages;
  auto frame = [&](PageFrames& page) {
    // The name uses the count before the push, giving Spawn_0, Spawn_1 and so on. Each frame fills
    // the stage, so the frames of a page lie on top of one another and only one should be active
    // at a time.
    RectTransform* f = ui::Stretched(page.trigger + "_" + std::to_string(page.frames.size()), picture);
    page.frames.push_back(f);
    return f;
  };
  {  // Tap to spawn: pick an item from the list, tap the stage, the item drops in.
    PageFrames p{"Spawn", {}};
    RectTransform* a = frame(p);
    Picture("List", a, {-290, 20}, {150, 330}, s.tile, Math::ColorFromHex(0x1B2230, 0.85f), true);
    Picture("Selected", a, {-290, 100}, {118, 118}, s.tile, pal::kYellow, true);
    Crate(s, a, {-290, 100}, 90);
    Hand(s, a, {-260, 40});
    RectTransform* b = frame(p);
    // Every frame repeats the whole scene, since the earlier one is not visible behind it. Parts
    // that stand still need the same coordinates in each frame or they would jump.
    Picture("List", b, {-290, 20}, {150, 330}, s.tile, Math::ColorFromHex(0x1B2230, 0.85f), true);
    Picture("Selected", b, {-290, 100}, {118, 118}, s.tile, pal::kYellow, true);
    Crate(s, b, {-290, 100}, 90);
    Hand(s, b, {110, -40});
    Picture("Tap", b, {90, 20}, {70, 70}, s.disc, Color{1, 1, 1, 0.5f});
    RectTransform* c = frame(p);
    Picture("List", c, {-290, 20}, {150, 330}, s.tile, Math::ColorFromHex(0x1B2230, 0.85f), true);
    Crate(s, c, {-290, 100}, 90);
    // The crate lands at y -80, below the tap mark at 20 in the frame before, which reads as a
    // fall.
    Crate(s, c, {90, -80}, 110);
    // The page is copied into the list, so this has to come after its last frame; frames added to
    // p later would be missing from the result.
    pages.push_back(p);
  }
  {  // Guns: select the gun, press fire on its control bar.
    PageFrames p{"Gun", {}};
    for (int i = 0; i < 2; ++i) {
      RectTransform* f = frame(p);
      Picture("Barrel", f, {-40, -40}, {200, 40}, s.tile, Math::ColorFromHex(0x4A4F5A), true);
      Picture("Grip", f, {-100, -85}, {44, 80}, s.tile, Math::ColorFromHex(0x2E3138), true);
      // Seven units larger than the barrel on each side, and translucent because it is drawn over
      // it.
      Picture("Outline", f, {-40, -40}, {214, 54}, s.tile, Color{cyan.r, cyan.g, cyan.b, 0.45f}, true);
      Picture("Bar", f, {0, 130}, {420, 110}, s.tile, Math::ColorFromHex(0x1B2230, 0.85f), true);
      Picture("Fire", f, {-120, 130}, {84, 84}, s.disc, pal::kRed);
      Picture("Aim", f, {0, 130}, {84, 84}, s.disc, pal::kBlue);
      Picture("Drop", f, {120, 130}, {84, 84}, s.disc, pal::kGrey);
      if (i == 0) {
        Hand(s, f, {-90, 80});
      } else {
        // The barrel ends at x 60. The flash covers 50 to 140, so it touches the muzzle, and the
        // shot flies on from 190.
        Picture("Flash", f, {95, -40}, {90, 90}, s.starFilled, Math::ColorFromHex(0xFFE27A));
        Picture("Shot", f, {220, -40}, {60, 16}, s.tile, Math::ColorFromHex(0xFFE27A), true);
        Hand(s, f, {-100, 70});
      }
    }
    pages.push_back(p);
  }
  {  // Characters: tap one to select it; its control bar moves it.
    PageFrames p{"Control", {}};
    for (int i = 0; i < 2; ++i) {
      RectTransform* f = frame(p);
      // Drawn before the figure so that it stays behind. At 100 by 190 against 80 by 170 it shows
      // as a rim of 10 on each side, in the second frame only, once the figure has been tapped.
      if (i == 1) Picture("Outline", f, {0, -40}, {100, 190}, s.tile, Color{cyan.r, cyan.g, cyan.b, 0.55f}, true);
      Figure(s, f, {0, -40}, pal::kRed);
      if (i == 0) {
        Hand(s, f, {30, -80});
      } else {
        Picture("Bar", f, {0, 140}, {560, 110}, s.tile, Math::ColorFromHex(0x1B2230, 0.85f), true);
        const Color colors[] = {pal::kBlue, pal::kBlue, pal::kGreen, pal::kRed};
        for (int k = 0; k < 4; ++k)
          Picture("Action", f, {-195.0f + k * 130.0f, 140}, {90, 90}, s.disc, colors[k]);
        // The four discs stand at -195, -65, 65 and 195, and the two chevrons lie on the first
        // two. The sprite points left, so the right one is turned by 180 degrees.
        Picture("Left", f, {-195, 140}, {40, 40}, s.chevron);
        auto* right = Picture("Right", f, {-65, 140}, {40, 40}, s.chevron);
        right->rectTransform()->SetRotation(180);
      }
    }
    pages.push_back(p);
  }
  {  // Weapons: drop one by a character and it picks it up.
    PageFrames p{"Weapon", {}};
    for (int i = 0; i < 2; ++i) {
      RectTransform* f = frame(p);
      Figure(s, f, {-60, -40}, pal::kGreen);
      Figure(s, f, {200, -40}, pal::kRed);
      // The blade first hangs at the upper left beside the hand, then sits at x -5, between the
      // green figure at -60 and the red one at 200 and closer to the green one.
      const Vec2 blade = i == 0 ? Vec2{-250, 90} : Vec2{-5, -20};
      auto* sword = Picture("Blade", f, blade, {26, 150}, s.tile, Math::ColorFromHex(0xD6DCE6), true);
      sword->rectTransform()->SetRotation(i == 0 ? 30.0f : -50.0f);
      if (i == 0) Hand(s, f, {-240, 40});
    }
    pages.push_back(p);
  }
  {  // Dragging and the camera: flick to throw, pinch to zoom.
    PageFrames p{"Drag", {}};
    for (int i = 0; i < 3; ++i) {
      RectTransform* f = frame(p);
      if (i < 2) {
        const Vec2 at = i == 0 ? Vec2{-220, -60} : Vec2{60, 60};
        Crate(s, f, at, 110);
        Hand(s, f, at + Vec2{30, -50});
        // The dots lead back towards the first frame's position: with the crate at (60, 60) they
        // fall at (-30, 20), (-90, -5) and (-150, -30).
        if (i == 1)
          for (int k = 0; k < 3; ++k)
            Picture("Trail", f, at + Vec2{-90.0f - 60 * k, -40.0f - 25 * k}, {26, 26}, s.disc, Color{1, 1, 1, 0.6f});
      } else {
        Crate(s, f, {0, -80}, 80);
        auto* l = Hand(s, f, {-120, 40});
        l->rectTransform()->SetRotation(30);
        auto* r = Hand(s, f, {120, 40});
        r->rectTransform()->SetRotation(-30);
        Picture("Out", f, {-220, 120}, {40, 40}, s.chevron);
        auto* out = Picture("Out", f, {220, 120}, {40, 40}, s.chevron);
        out->rectTransform()->SetRotation(180);
      }
    }
    pages.push_back(p);
  }
  return pages;
}

// Entry i is the text for page i of BuildPictures, and the size of this list becomes the page
// total. A new page needs a picture, a trigger and a text in the same place.
const std::vector<std::string> kInstructions = {
    "Open a category on the left, pick an item, then tap the stage to drop it in.",
    "Tap a gun to select it, then press the buttons of its control bar to aim and fire.",
    "Tap a character to select it. Its control bar walks it, makes it jump and attack.",
    "Drop a weapon next to a character: it picks it up and fights with it.",
    "Drag anything to move it and let go to throw it. Pinch to zoom, drag the sky to look around.",
};

// Connects three parallel sequences to the tutorial: animator states, trigger names and
// instruction texts. It then adds the page dots and the buttons that move between pages.
UITutorial* BuildTutorial(const ScreenSprites& s, RectTransform* canvas) {
  RectTransform* card = ui::Popup(s, "Tutorial", canvas, {1300, 900});
  auto* tut = card->transform().parent()->gameObject()->AddComponent<UITutorial>();
  tut->hideOnAwake = true;
  tut->moveToLastSiblingOnShow = true;
  Ref<UITutorial> self(tut);
  ui::Label("Title", card, {0, 380}, {1000, 80}, "How to play", 52, true);

  Image* frameImg = ui::RoundedPanel(s, "PictureFrame", card, {0, 60}, {900, 480}, Math::ColorFromHex(0xE9EEF6));
  frameImg->raycastTarget = false;
  // The thumbnail is made at half the stage's 880 by 460, so it keeps the same proportions. The
  // frame behind it is 20 larger each way and shows as a border of 10.
  Image* stage = Picture("Picture", card, {0, 60}, {880, 460}, art::MakeMapThumbnail(0, 440, 230));
  auto* anim = stage->gameObject()->AddComponent<UiAnimator>();
  // The loop keeps the returned vector alive until it ends, so taking each page by reference is
  // fine. The frame objects themselves belong to the stage.
  for (PageFrames& page : BuildPictures(s, stage->rectTransform())) {
    UiAnimator::State state;
    state.name = page.trigger;
    state.frameTime = 0.7f;
    for (RectTransform* f : page.frames) {
      // All frames start hidden; otherwise every page's pictures would show on top of each other
      // before a state is played.
      f->gameObject()->SetActive(false);
      state.objects.push_back(f->gameObject());
    }
    anim->AddState(std::move(state));
    tut->triggers.push_back(page.trigger);
  }
  tut->pageAnim = anim;
  tut->intructions = kInstructions;
  tut->totalTutorial = static_cast<int>(kInstructions.size());
  Text* text = ui::Label("Instruction", card, {0, -250}, {1120, 100}, kInstructions[0], 32, false);
  // The instructions are full sentences, so the text has to wrap inside the 1120 wide label.
  text->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
  tut->intructionText = text;

  RectTransform* dots = ui::Element("Dots", card, {0, -345}, {400, 40});
  auto* row = dots->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->SetSpacing(24);
  row->SetChildAlignment(TextAnchor::MiddleCenter);
  tut->dotHolder = &dots->transform();
  // The prefab keeps this lambda and can run it after the builder has returned. The sprite pointer
  // is therefore copied; capturing s by reference would leave it pointing at the caller's local
  // sprite set.
  auto disc = s.disc;
  tut->dotTemp = Prefab("TutorialDot", [disc](Transform* parent) {
    auto* rt = SceneObject::Create("Dot", parent)->AddComponent<RectTransform>();
    rt->SetSizeDelta({28, 28});
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetSprite(disc);
    img->SetColor(Math::ColorFromHex(0x5A6478));
    img->raycastTarget = false;
    // A yellow disc of the same size covers the grey one completely, so switching this one object
    // through currentDotObj is enough to mark a page.
    auto* marker = SceneObject::Create("Current", &rt->transform())->AddComponent<RectTransform>();
    marker->SetSizeDelta({28, 28});
    auto* mark = marker->gameObject()->AddComponent<Image>();
    mark->SetSprite(disc);
    mark->SetColor(Math::ColorFromHex(0xF5C542));
    mark->raycastTarget = false;
    auto* dot = rt->gameObject()->AddComponent<UITutorialDot>();
    dot->currentDotObj = marker->gameObject();
    return rt->gameObject();
  });

  // Centred at 560 to either side and 110 wide, the arrow buttons cover 505 to 615: outside the
  // picture frame, which ends at 450, and inside the card, which ends at 650.
  Button* prev = ui::RoundedButton(s, "TutorialPrevious", card, {-560, 60}, {110, 160}, "", {pal::kBlue},
                                   [self] { if (self) self->Previous(); });
  Picture("Arrow", prev->rectTransform(), {0, 0}, {56, 56}, s.chevron);
  Button* next = ui::RoundedButton(s, "TutorialNext", card, {560, 60}, {110, 160}, "", {pal::kBlue},
                                   [self] { if (self) self->Next(); });
  Picture("Arrow", next->rectTransform(), {0, 0}, {56, 56}, s.chevron)->rectTransform()->SetRotation(180);
  ui::CloseButton(s, "TutorialClose", card, [self] { if (self) self->ClickClose(); });
  return tut;
}

// The banner placeholder along the top edge, and the delete-one button's place under it.
void BuildBannerPlaceholders(const ScreenSprites& s, RectTransform* canvas, UIGame* game) {
  // The anchors span the full width, so the size's x of 0 means no difference from the canvas
  // width, and the top pivot hangs the strip 100 units down from the edge. It starts inactive and
  // is listed in the game's fakeBanners.
  RectTransform* banner = ui::Element("FakeBanner", canvas, {0, 0}, {0, 100});
  banner->SetAnchors({0, 1}, {1, 1});
  banner->SetPivot({0.5f, 1});
  auto* strip = banner->gameObject()->AddComponent<Image>();
  strip->SetColor(Math::ColorFromHex(0x0B0F16, 0.55f));
  strip->raycastTarget = false;
  banner->gameObject()->SetActive(false);
  game->fakeBanners.push_back(banner);

  // The delete-one button sits in the option bar; while the banner is up its place is taken,
  // so a copy further down does the same.
  Transform* inBar = canvas->transform().FindInDescendants("Option_DeleteOne");
  // Without the option bar's button there is nothing to copy. The banner is already registered by
  // then, and the two delete button fields are left untouched.
  if (!inBar) return;
  Button* original = inBar->gameObject()->GetComponent<Button>();
  RectTransform* slot = ui::PinTo(ui::Element("DeleteOneBannerSlot", canvas, {-190, -140}, {120, 120}), {1, 1});
  // The copy has no delete logic of its own: it presses the original, so both run the same
  // listeners. The Ref is tested in case the original is gone.
  Ref<Button> target(original);
  Button* copy = ui::RoundedButton(s, "DeleteOneBanner", slot, {0, 0}, {120, 120}, "Del", {pal::kRed, 36},
                                   [target] { if (target) target->Press(); });
  // The first field is the copy and the second the button in the bar. The copy starts inactive, so
  // that only one of the two is on screen.
  game->btnDelete1 = copy->gameObject();
  game->btnDelete2 = inBar->gameObject();
  copy->gameObject()->SetActive(false);
}

}  // namespace

// Builds the canvas and then its screens in an order that matters: the play screen comes first
// because the option bar registers its buttons with it, and the popups come last so that they
// follow the bars among the canvas's children.
UIGame* BuildGameInterface() {
  RectTransform* canvas = ui::MakeCanvas("GameInterface", 10);
  auto* game = canvas->gameObject()->AddComponent<UIGame>();
  // Made once and lent to the builders by reference. It lives only until this function returns, so
  // anything that runs later has to copy the sprites it needs.
  const ScreenSprites s = ScreenSprites::Make();

  UIPlay* play = BuildPlayScreen(canvas);
  game->uiPlay = play;
  BuildControlAction(canvas);
  BuildOptionBar(canvas, play);
  UITool* tool = BuildToolPanel(canvas);
  if (play && tool) play->uiTool = tool;
  game->uiClearScene = BuildClearDialog(canvas);
  // Must run after BuildOptionBar, because it looks for the delete button by name under the
  // canvas.
  BuildBannerPlaceholders(s, canvas, game);

  game->uiShowAds = BuildUnlockOffer(s, canvas);
  game->ratePanel = BuildRatePopup(s, canvas);
  game->uiTutorial = BuildTutorial(s, canvas);
  return game;
}

}  // namespace content::play
