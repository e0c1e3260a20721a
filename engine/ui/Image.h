#pragma once
// Draws a sprite (or a plain colour) stretched, nine-sliced or partly filled.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/render/Sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  // Horizontal/Vertical origins: 0 = left/bottom, 1 = right/top.
  // Radial90 origins (the corner it turns around): 0 bottom-left, 1 top-left, 2 top-right,
  // 3 bottom-right. Radial180 (the edge): 0 bottom, 1 left, 2 top, 3 right.
  // Radial360 (where the sweep starts): 0 bottom, 1 right, 2 top, 3 left.
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  Type type() const { return type_; }
  void SetType(Type t);
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool cw);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool p);
  // Resizes the element to the sprite's pixel size.
  void SetNativeSize();

  std::shared_ptr<Texture2D> mainTexture() const override;
  Vec2 PreferredSize() const override;

 protected:
  void PopulateMesh(std::vector<UiVertex>& out, const UiRect& rect, float canvasScale) override;

 private:
  UiRect DrawRect(const UiRect& rect) const;
  void Sliced(std::vector<UiVertex>& out, const UiRect& r, Vec4 uv) const;
  void Filled(std::vector<UiVertex>& out, const UiRect& r, Vec4 uv) const;
  void Radial(std::vector<UiVertex>& out, const UiRect& r, Vec4 uv, Vec2 center, float startDeg,
              float sweepDeg) const;

  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
