/*
 * Flattens a tree of rect transforms into nodes carrying alpha, input flags and a clip rectangle,
 * and lays the tree out when needed. Refresh walks the tree first, which rebuilds the nodes and
 * gathers dirty marks and a structure hash. If these, the screen size or the scale call for it,
 * Refresh drives the root, runs Layout and walks again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Bind(UiSlots& s, bool attach) { BindSlot(s.canvas, this, attach); }

void Canvas::OnUiEnable() {
  // Forces a pass after enabling even if size, scale and hash match the last one.
  forceLayout_ = true;
  Runtime::Current().GetSystem<UiSystem>().Register(this);
}

void Canvas::OnUiDisable() {
  if (auto* ui = Runtime::Current().FindSystem<UiSystem>()) ui->Unregister(this);
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>(); rt && rt->slots.canvas) return false;
  return true;
}

namespace {
inline uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}
}  // namespace

// Adds a parent before its children. Alpha, flags and clip go down by value, so a group or mask
// affects its own subtree and not its siblings, while dirty and hash gather over the whole walk.
void Canvas::Walk(RectTransform* rt, float alpha, bool blocks, bool interactable, bool clipped, Vec4 clip,
                  bool& dirty, uint64_t& hash) {
  const UiSlots& s = rt->slots;
  dirty |= rt->layoutDirty();
  rt->ClearLayoutDirty();
  uint64_t flags = (s.layout && s.layout->isActiveAndEnabled() ? 1 : 0) |
                   (s.fitter && s.fitter->isActiveAndEnabled() ? 2 : 0) |
                   (s.graphic && s.graphic->isActiveAndEnabled() ? 4 : 0);
  // Multiplying by 8 leaves the low three bits free for the flags: an active layout and graphic
  // give 1 + 4 = 5, so switching either changes the hash.
  hash = Mix(hash, reinterpret_cast<uintptr_t>(rt) * 8 + flags);
  if (CanvasGroup* g = s.group; g && g->isActiveAndEnabled()) {
    // Resets before the group's own values apply: inherited 0.5 with own alpha 0.8 gives 0.8, not
    // 0.4.
    if (g->ignoreParentGroups) alpha = 1, blocks = true, interactable = true;
    alpha *= g->alpha;
    blocks = blocks && g->blocksRaycasts;
    interactable = interactable && g->interactable;
  }
  UiNode node;
  node.rect = rt;
  node.graphic = s.graphic && s.graphic->isActiveAndEnabled() ? s.graphic : nullptr;
  node.alpha = alpha;
  node.blocksRaycasts = blocks;
  node.interactable = interactable;
  node.clipped = clipped;
  node.clipRect = clip;
  nodes_.push_back(node);
  // The node is already stored, so a mask clips its descendants but not its own graphic.
  if (RectMask* m = s.mask; m && m->isActiveAndEnabled()) {
    Vec2 c[4];
    rt->GetWorldCorners(c);
    Vec2 mn = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    Vec2 mx = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    if (clipped) {
      mn = glm::max(mn, Vec2(clip.x, clip.y));
      mx = glm::min(mx, Vec2(clip.x + clip.z, clip.y + clip.w));
    }
    // The clip is x, y, width, height. A mask spanning 0 to 100 inside a clip spanning 150 to 200
    // gives a width of -50, held at 0.
    clip = {mn.x, mn.y, std::max(0.0f, mx.x - mn.x), std::max(0.0f, mx.y - mn.y)};
    clipped = true;
  }
  for (Transform* t : rt->transform().children()) {
    SceneObject* o = t->gameObject();
    if (!o->activeInHierarchy() || o->IsDestroyPending()) continue;
    if (auto* child = o->GetComponent<RectTransform>())
      Walk(child, alpha, blocks, interactable, clipped, clip, dirty, hash);
  }
}

// Works from the top down: a rect is final before its children are placed against it, and Arrange
// runs before the recursion reaches them.
void Canvas::Layout(RectTransform* rt, const UiRect& parentRect) {
  rt->ApplyLayout(parentRect);
  if (ContentSizeFitter* f = rt->slots.fitter; f && f->isActiveAndEnabled()) {
    bool fitW = f->horizontalFit() == ContentSizeFitter::FitMode::PreferredSize;
    bool fitH = f->verticalFit() == ContentSizeFitter::FitMode::PreferredSize;
    if (float w = fitW ? LayoutGroup::PreferredOf(*rt).x : -1; w >= 0) {
      rt->DriveSizeAxis(0, w);
      rt->ApplyLayout(parentRect);
    }
    // Height after width: wrapped text needs its final width to know its lines.
    if (float h = fitH ? LayoutGroup::PreferredOf(*rt).y : -1; h >= 0) {
      rt->DriveSizeAxis(1, h);
      rt->ApplyLayout(parentRect);
    }
  }
  if (LayoutGroup* g = rt->slots.layout; g && g->isActiveAndEnabled()) g->Arrange(*rt);
  for (Transform* t : rt->transform().children()) {
    SceneObject* o = t->gameObject();
    if (!o->activeInHierarchy() || o->IsDestroyPending()) continue;
    if (auto* child = o->GetComponent<RectTransform>()) Layout(child, rt->rect());
  }
}

void Canvas::Refresh(int w, int h) {
  RectTransform* root = rectTransform();
  if (!root) return;
  float scale = 1;
  if (auto* scaler = gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    scale = scaler->ComputeScale(w, h);
  bool dirty = forceLayout_ || w != lastWidth_ || h != lastHeight_ || scale != scaleFactor_;
  uint64_t hash = 1469598103934665603ull;
  nodes_.clear();
  Walk(root, 1, true, true, false, Vec4(0), dirty, hash);
  // The nodes are fresh even on this early return, so a changed group alpha shows without a layout
  // pass.
  if (!dirty && hash == lastHash_) return;

  scaleFactor_ = scale;
  lastWidth_ = w, lastHeight_ = h;
  lastHash_ = hash;
  forceLayout_ = false;
  ++layoutPasses_;
  // The root covers the screen: its local scale is the scale factor, its pivot the centre.
  root->DriveAnchors({0, 0}, {0, 0});
  if (root->pivot() != Vec2(0.5f)) root->SetPivot({0.5f, 0.5f});
  // At 1920 x 1080 and scale 2 the root is 960 x 540 units, centred at (960, 540).
  root->DriveSizeDelta({w / scale, h / scale});
  root->DriveAnchoredPosition({w * 0.5f, h * 0.5f});
  Vec3 s = root->transform().localScale();
  if (s.x != scale || s.y != scale) root->transform().SetLocalScale({scale, scale, 1});
  Layout(root, UiRect{0, 0, 0, 0});
  // Masks read the new corners: walk again for the clip rectangles.
  bool ignored = false;
  uint64_t h2 = 1469598103934665603ull;
  nodes_.clear();
  Walk(root, 1, true, true, false, Vec4(0), ignored, h2);
}

}  // namespace engine
