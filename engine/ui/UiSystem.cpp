/*
 * Runs the interface each frame. OnBeginFrame takes one pointer sample and passes it to the event
 * system, then to the active documents. OnRender rebuilds the draw list from canvases, documents
 * and OnGui calls, then flushes the font atlases. Registered canvases and documents are held as
 * Refs, while ordered_ holds raw pointers derived from them, so EnsureLayout or Canvases has to
 * run before ordered_ is read.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/EmbeddedFonts.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

#ifdef ZEPH_UI_HAS_INPUT
std::function<PointerFrame()> MakeInputPointerSource();
#endif

UiSystem::UiSystem() {
#ifdef ZEPH_UI_HAS_INPUT
  events_.source = MakeInputPointerSource();
#endif
  // The renderer gets the address of drawList_, so one registration covers the refill of each
  // frame, and the destructor has to withdraw it.
  Runtime::Current().GetSystem<RenderSystem>().AddOverlayPass(&drawList_, kOverlayPassOrder);
}

UiSystem::~UiSystem() {
  // The renderer may be gone already (systems go in reverse order).
  if (Runtime* rt = Runtime::TryCurrent())
    if (auto* rs = rt->FindSystem<RenderSystem>()) rs->RemoveOverlayPass(&drawList_);
}

Font& UiSystem::DefaultFont(bool bold) {
  auto& f = fonts_[bold ? 1 : 0];
  if (!f) {
    f = bold ? Font::FromMemory("DejaVuSans-Bold.ttf (built in)", embedded_fonts::dejavu_sans_bold,
                                embedded_fonts::dejavu_sans_bold_size)
             : Font::FromMemory("DejaVuSans.ttf (built in)", embedded_fonts::dejavu_sans,
                                embedded_fonts::dejavu_sans_size);
    // The fallback goes into the same slot as a loaded font, so later calls return it without
    // loading or logging again.
    if (!f) {
      Log::Error("UiSystem: the built-in DejaVu Sans", bold ? " Bold" : "", " does not load; using blocky glyphs");
      f = Font::Builtin();
    }
  }
  return *f;
}

void UiSystem::Register(Canvas* c) {
  // A second entry for the same canvas would make it refresh and draw twice.
  for (auto& r : canvases_)
    if (r.Get() == c) return;
  canvases_.push_back(c);
}

void UiSystem::Unregister(Canvas* c) {
  // Also sweeps out Refs whose canvas is already gone.
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [&](auto& r) { return !r || r.Get() == c; }),
                  canvases_.end());
}

void UiSystem::Register(UIDocument* d) {
  for (auto& r : documents_)
    if (r.Get() == d) return;
  documents_.push_back(d);
}

void UiSystem::Unregister(UIDocument* d) {
  documents_.erase(std::remove_if(documents_.begin(), documents_.end(), [&](auto& r) { return !r || r.Get() == d; }),
                   documents_.end());
}

void UiSystem::SortCanvases() {
  // Rebuilt on each call, so a canvas that was disabled, destroyed or given another sortingOrder
  // is handled without having to notify this class.
  ordered_.clear();
  for (auto& r : canvases_)
    if (Canvas* c = r.Get(); c && c->isActiveAndEnabled() && !c->IsDestroyPending() && c->isRootCanvas())
      ordered_.push_back(c);
  // Stable: equal sorting orders keep the order the canvases were switched on.
  std::stable_sort(ordered_.begin(), ordered_.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

const std::vector<Canvas*>& UiSystem::Canvases() {
  SortCanvases();
  return ordered_;
}

void UiSystem::EnsureLayout() {
  int w = Screen::width(), h = Screen::height();
  for (Canvas* c : Canvases()) c->Refresh(w, h);
  for (auto& d : documents_)
    if (UIDocument* doc = d.Get(); doc && doc->isActiveAndEnabled()) doc->Refresh(w, h);
}

RectTransform* UiSystem::FindElement(const std::string& name) {
  // Brings ordered_ and the node lists up to date before they are searched.
  EnsureLayout();
  for (Canvas* c : ordered_)
    for (const UiNode& n : c->nodes())
      if (n.rect->gameObject()->name == name) return n.rect;
  return nullptr;
}

std::optional<Vec2> UiSystem::LocateElement(std::string_view name) {
  Runtime* rt = Runtime::TryCurrent();
  // Looked up, not created: callers run inside frame hooks.
  UiSystem* found = rt ? rt->FindSystem<UiSystem>() : nullptr;
  if (!found) return std::nullopt;
  UiSystem& ui = *found;
  std::string key(name);
  // Canvas elements win over document elements of the same name.
  if (RectTransform* e = ui.FindElement(key)) return e->ScreenCenter();
  for (auto& d : ui.documents_)
    if (UIDocument* doc = d.Get(); doc && doc->isActiveAndEnabled())
      if (VisualElement* v = doc->rootVisualElement()->Q(key)) {
        UiRect r = doc->ToScreen(v->layout());
        return r.center();
      }
  return std::nullopt;
}

bool UiSystem::DocumentsHit(Vec2 p) const {
  for (auto& d : documents_)
    if (UIDocument* doc = d.Get(); doc && doc->isActiveAndEnabled() && doc->Pick(p)) return true;
  return false;
}

void UiSystem::OnBeginFrame() {
  if (!events_.source) return;
  // One sample serves both, so canvases and documents see the same pointer state in a frame.
  PointerFrame f = events_.source();
  events_.Process(f);
  for (auto& d : documents_)
    if (UIDocument* doc = d.Get(); doc && doc->isActiveAndEnabled()) doc->HandlePointer(f);
}

void UiSystem::OnRender() {
  // The order of the steps below is the drawing order: canvases, then documents, then labels.
  drawList_.Clear();
  EnsureLayout();
  for (Canvas* c : ordered_) {
    float scale = c->scaleFactor();
    for (const UiNode& n : c->nodes())
      if (n.graphic) batcher_.Add(n.graphic->mainTexture(), n.graphic->Draw(n, scale), n.clipped ? &n.clipRect : nullptr);
    // Batches never cross canvases: a later canvas draws over the whole of an earlier one.
    batcher_.Flush(drawList_, UiLayer::Interface);
  }
  for (auto& d : documents_)
    if (UIDocument* doc = d.Get(); doc && doc->isActiveAndEnabled()) doc->Draw(drawList_);
  // Immediate-mode labels of every live component, over the rest of the interface.
  inGui_ = true;
  // Both loops go by index and reread size(), so an OnGui call that appends objects or components
  // does not leave a dangling iterator, and the new ones are reached in the same pass.
  const auto& objects = Runtime::Current().Objects();
  for (size_t k = 0; k < objects.size(); ++k) {
    SceneObject* o = objects[k].get();
    if (!o->IsAlive() || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      if (c->isActiveAndEnabled() && !c->IsDestroyPending()) c->OnGui();
    }
  }
  inGui_ = false;
  // Runs last because any of the drawing above may add glyphs. The default fonts are flushed from
  // fonts_, the others from the list that NoteFont filled.
  for (auto& f : fonts_)
    if (f) f->FlushAtlas();
  for (Font* f : fontsUsed_) f->FlushAtlas();
  fontsUsed_.clear();
}

void UiSystem::NoteFont(Font& font) {
  // The default fonts need no entry, since OnRender flushes them anyway.
  for (auto& f : fonts_)
    if (f.get() == &font) return;
  if (std::find(fontsUsed_.begin(), fontsUsed_.end(), &font) == fontsUsed_.end()) fontsUsed_.push_back(&font);
}

}  // namespace engine
