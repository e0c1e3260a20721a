#pragma once
// The interface of the running game: lays out and draws every canvas (and document, and the
// immediate-mode labels) into one draw list per frame, and routes the pointer to it.
// DrawList() is the renderer's first overlay pass: drawn over the world each frame (the
// renderer's OnRender runs after this one), under the service overlays.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiBatcher.h"

namespace engine {

class Canvas;
class Font;
class UIDocument;
class RectTransform;

class UiSystem : public System {
 public:
  // The order of the interface's overlay pass: first.
  static constexpr int kOverlayPassOrder = 0;
  UiSystem();
  ~UiSystem() override;
  // After input (which runs first), before anything else of the frame.
  int Order() const override { return -50; }
  void OnBeginFrame() override;
  void OnRender() override;

  // What to draw this frame, in order (canvases by sorting order, documents, labels).
  const UiDrawList& DrawList() const { return drawList_; }
  EventSystem& events() { return events_; }

  // DejaVu Sans (or Sans Bold), built into the binary: a phone has no font folder to read.
  Font& DefaultFont(bool bold = false);

  // Lays out whatever changed since the last pass (ray casts call it, so they see this frame).
  void EnsureLayout();
  // Root canvases, in draw order.
  const std::vector<Canvas*>& Canvases();

  // An active interface element by object name (first in draw order), or null.
  RectTransform* FindElement(const std::string& name);
  // The screen centre (pixels, bottom-left origin) of an active element or document element
  // by name in the current runtime: what a scripted "click" aims at.
  static std::optional<Vec2> LocateElement(std::string_view name);

  // Registration (Canvas and UIDocument do it themselves).
  void Register(Canvas* c);
  void Unregister(Canvas* c);
  void Register(UIDocument* d);
  void Unregister(UIDocument* d);
  bool DocumentsHit(Vec2 screen) const;

  // Immediate-mode drawing from OnGui (Gui::Label lands here).
  GuiStyle guiStyle;
  UiDrawList& guiList() { return drawList_; }
  bool inGui() const { return inGui_; }
  // Fonts whose atlas took new glyphs this frame get uploaded once, after drawing.
  void NoteFont(Font& font);

 private:
  void SortCanvases();
  UiDrawList drawList_;
  UiBatcher batcher_;
  std::vector<Font*> fontsUsed_;
  EventSystem events_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Canvas*> ordered_;
  std::vector<Ref<UIDocument>> documents_;
  std::shared_ptr<Font> fonts_[2];
  bool inGui_ = false;
};

}  // namespace engine
