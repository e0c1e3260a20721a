#pragma once
// Draws a whole texture (a render target, a generated picture) through a uv rectangle.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> t) { texture_ = std::move(t), SetVerticesDirty(); }
  // Normalised x, y, width, height of the texture to show.
  const Vec4& uvRect() const { return uvRect_; }
  void SetUvRect(const Vec4& r) { uvRect_ = r, SetVerticesDirty(); }

  std::shared_ptr<Texture2D> mainTexture() const override { return texture_; }

 protected:
  void PopulateMesh(std::vector<UiVertex>& out, const UiRect& r, float) override {
    AddQuad(out, r.min(), r.max(), {uvRect_.x, uvRect_.y}, {uvRect_.x + uvRect_.z, uvRect_.y + uvRect_.w},
            color_);
  }

 private:
  std::shared_ptr<Texture2D> texture_;
  Vec4 uvRect_{0, 0, 1, 1};
};

}  // namespace engine
