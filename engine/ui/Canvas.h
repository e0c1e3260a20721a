#pragma once
// The root of a screen-space interface drawn over the world. The root's local scale is the
// scale factor (set by a CanvasScaler on the same object, 1 without one); its rectangle covers
// the screen in canvas units. Canvases draw in ascending sortingOrder, then creation order.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

// One visible element of a canvas, in draw order (filled by the interface walk).
struct UiNode {
  RectTransform* rect = nullptr;
  Graphic* graphic = nullptr;  // null when the element draws nothing
  float alpha = 1;             // product of the canvas groups above
  bool blocksRaycasts = true;
  bool interactable = true;
  bool clipped = false;
  Vec4 clipRect{0};  // screen pixels: x, y, width, height
};

class Canvas : public UiBehaviour {
 public:
  int sortingOrder = 0;

  float scaleFactor() const { return scaleFactor_; }
  // Only a canvas without a canvas above it draws; nested ones are part of their parent.
  bool isRootCanvas() const;
  // The elements as of the last walk, in draw order.
  const std::vector<UiNode>& nodes() const { return nodes_; }
  // How many layout passes this canvas has run (nothing changed: no new pass).
  long long layoutPasses() const { return layoutPasses_; }
  void ForceLayout() { forceLayout_ = true; }

  // Walks the tree, lays it out when anything changed; UiSystem calls it.
  void Refresh(int screenWidth, int screenHeight);

 protected:
  void Bind(UiSlots& slots, bool attach) override;
  void OnUiEnable() override;
  void OnUiDisable() override;

 private:
  void Walk(RectTransform* rt, float alpha, bool blocks, bool interactable, bool clipped,
            Vec4 clip, bool& dirty, uint64_t& hash);
  void Layout(RectTransform* rt, const UiRect& parentRect);

  std::vector<UiNode> nodes_;
  uint64_t lastHash_ = 0;
  int lastWidth_ = -1, lastHeight_ = -1;
  float scaleFactor_ = 1;
  long long layoutPasses_ = 0;
  bool forceLayout_ = true;
};

}  // namespace engine
