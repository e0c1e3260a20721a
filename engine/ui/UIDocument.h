#pragma once
// A retained-mode interface panel on a scene object: a tree of visual elements with a style
// sheet (rules by class), laid out each frame over the whole screen and drawn after the
// canvases. Panel units scale from a reference resolution like a canvas.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/VisualElement.h"

namespace engine {

class UIDocument : public Component {
 public:
  UIDocument();
  ~UIDocument() override;

  VisualElement* rootVisualElement() { return root_.get(); }
  // Rules applied to elements carrying the class, in this order, under the inline style.
  std::vector<std::pair<std::string, Style>> styleSheet;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  float scale() const { return scale_; }

  // The topmost element under a screen point that takes the pointer (it has a background, a
  // click listener, or scrolls), or null.
  VisualElement* Pick(Vec2 screen);
  // Panel rectangle to screen pixels (x, y = bottom-left, y up).
  UiRect ToScreen(const UiRect& panelRect) const;

  // UiSystem hooks.
  void Refresh(int screenWidth, int screenHeight);
  void Draw(UiDrawList& list);
  void HandlePointer(const PointerFrame& f);
  void QueueGeometryChanged(VisualElement* e, UiRect oldRect, UiRect newRect);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void DrawElement(UiDrawList& list, VisualElement* e, bool clipped, Vec4 clip);
  VisualElement* PickIn(VisualElement* e, Vec2 panel);
  std::unique_ptr<VisualElement> root_;
  float scale_ = 1;
  int screenH_ = 0;
  struct Change {
    VisualElement* e;
    UiRect from, to;
  };
  std::vector<Change> changes_;
  VisualElement* pressed_ = nullptr;
  ScrollView* dragging_ = nullptr;
  Vec2 last_{0};
  std::vector<UiVertex> scratch_;
};

}  // namespace engine
