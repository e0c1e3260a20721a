#pragma once
// Base of everything an interface element draws: a colour, whether it catches the pointer, and
// a mesh in the element's local units that is rebuilt only when it changed.
#include <memory>
#include <vector>

#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Texture2D;

class Graphic : public UiBehaviour {
 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& c);
  // A multiplier over the colour that interaction states set (a button's press tint).
  const Color& tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }
  // Pointer ray casts hit only graphics with this set.
  bool raycastTarget = true;

  virtual std::shared_ptr<Texture2D> mainTexture() const { return nullptr; }
  // Natural size for layout groups and fitters; negative = no preference on that axis.
  virtual Vec2 PreferredSize() const { return {-1, -1}; }

  void SetVerticesDirty() { verticesDirty_ = true; }
  // The element's triangles in screen pixels for this frame (empty when it shows nothing);
  // valid until the next call.
  const std::vector<UiVertex>& Draw(const UiNode& node, float canvasScale);
  // The local mesh as last built (tests read it).
  const std::vector<UiVertex>& localMesh() const { return mesh_; }

 protected:
  void Bind(UiSlots& s, bool attach) override { BindSlot(s.graphic, this, attach); }
  void OnUiEnable() override { verticesDirty_ = true; }
  // Fills `out` with triangles in local units of `rect`.
  virtual void PopulateMesh(std::vector<UiVertex>& out, const UiRect& rect, float canvasScale) = 0;
  // A reason of the subclass to rebuild (font atlas changed, canvas scale changed).
  virtual bool NeedsRebuild(float /*canvasScale*/) const { return false; }
  // Whether the mesh is glyph quads (six vertices each) to be moved onto whole screen pixels,
  // so their bitmaps are sampled texel for pixel instead of blurred across two.
  virtual bool SnapsQuadsToPixels() const { return false; }
  // Appends an axis-aligned quad as two triangles.
  static void AddQuad(std::vector<UiVertex>& out, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
                      const Color& c);

  Color color_{1, 1, 1, 1};
  Color tint_{1, 1, 1, 1};

 private:
  std::vector<UiVertex> mesh_;
  std::vector<UiVertex> scratch_;
  UiRect builtRect_{};
  bool verticesDirty_ = true;
};

}  // namespace engine
