/*
 * Measures the triangles that an Image builds for its filled, sliced and aspect-preserving modes.
 * Each test sets properties, runs a frame so that the mesh is rebuilt, and then reads localMesh.
 * Area reduces most meshes to one number that can be compared with the rectangle's own size, so
 * the tests don't depend on how a shape is cut into triangles. The sliced test is the exception,
 * as it also relies on vertex order.
 */
#include <cmath>

#include "UiTestKit.h"
#include "engine/render/Texture2D.h"

namespace ui_test {

namespace {
// Takes the absolute value per triangle, so winding doesn't matter, but overlapping triangles
// count twice. An empty mesh gives 0.
float Area(const std::vector<UiVertex>& tris) {
  float a = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vec2 p = tris[i].position, q = tris[i + 1].position, r = tris[i + 2].position;
    a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}
}  // namespace

using ImageFill = UiTest;

TEST_F(ImageFill, FilledAreaIsTheFillAmountForEveryMethodAndOrigin) {
  Image* img = MakeWith<Image>("Bar");
  img->rectTransform()->SetSizeDelta({300, 100});
  img->SetType(Image::Type::Filled);
  const Image::FillMethod methods[] = {Image::FillMethod::Horizontal, Image::FillMethod::Vertical,
                                       Image::FillMethod::Radial90, Image::FillMethod::Radial180,
                                       Image::FillMethod::Radial360};
  for (auto m : methods)
    for (int origin = 0; origin < 4; ++origin)
      for (bool cw : {true, false}) {
        // Starting below zero for each combination lets the empty fill, with area 0, pass the
        // strict growth check.
        float prev = -1;
        for (float f : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
          // The linear methods are tried with origins 0 and 1 only.
          if ((m == Image::FillMethod::Horizontal || m == Image::FillMethod::Vertical) && origin > 1) continue;
          SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(m) << " origin " << origin
                                          << " cw " << cw << " fill " << f);
          img->SetFillMethod(m);
          img->SetFillOrigin(origin);
          img->SetFillClockwise(cw);
          img->SetFillAmount(f);
          rt.Frames(1);
          if (m == Image::FillMethod::Radial90 || m == Image::FillMethod::Radial180 ||
              m == Image::FillMethod::Radial360) {
            // Radial fills sweep angles, not area, except where the rectangle is symmetric:
            // check the ends and that the area only grows.
            float area = Area(img->localMesh());
            if (f == 0) {
              EXPECT_EQ(area, 0);
            }
            if (f == 1) {
              EXPECT_NEAR(area, 30000, 1);
            }
            EXPECT_GT(area, prev);
            prev = area;
          } else {
            // The full rectangle is 300 x 100 = 30000, so a fill of 0.25 must cover 7500.
            EXPECT_NEAR(Area(img->localMesh()), 30000 * f, 0.5f);
          }
        }
      }
}

TEST_F(ImageFill, RadialFillOnASquareCoversTheSweptShare) {
  // On a square around its centre, each eighth of a turn covers an eighth of the area.
  Image* img = MakeWith<Image>("Dial");
  img->rectTransform()->SetSizeDelta({200, 200});
  img->SetType(Image::Type::Filled);
  img->SetFillMethod(Image::FillMethod::Radial360);
  for (int origin = 0; origin < 4; ++origin)
    for (float f : {0.125f, 0.25f, 0.375f, 0.5f, 0.75f}) {
      img->SetFillOrigin(origin);
      img->SetFillAmount(f);
      rt.Frames(1);
      EXPECT_NEAR(Area(img->localMesh()), 40000 * f, 1) << "origin " << origin << " fill " << f;
    }
  // The quarter from the bottom, clockwise, is the bottom-left quadrant.
  img->SetFillOrigin(0);
  img->SetFillAmount(0.25f);
  rt.Frames(1);
  // The rectangle is centred on its pivot, so the bottom-left quadrant has no positive x or y; the
  // margin absorbs rounding.
  for (const UiVertex& v : img->localMesh()) EXPECT_LE(v.position.x, 1e-3f);
  for (const UiVertex& v : img->localMesh()) EXPECT_LE(v.position.y, 1e-3f);
}

TEST_F(ImageFill, FillAmountIsClampedAndSlicedKeepsBorders) {
  Image* img = MakeWith<Image>("Panel");
  img->SetFillAmount(3);
  EXPECT_EQ(img->fillAmount(), 1);
  img->SetFillAmount(-1);
  EXPECT_EQ(img->fillAmount(), 0);

  auto tex = Texture2D::Create(32, 32);
  auto panel = Sprite::Create(tex);
  panel->border = Vec4(8, 8, 8, 8);
  img->SetSprite(panel);
  img->SetType(Image::Type::Sliced);
  img->rectTransform()->SetSizeDelta({200, 100});
  rt.Frames(1);
  const auto& mesh = img->localMesh();
  // Nine pieces of two triangles each make 54 vertices. This must hold before the corner checks
  // index the mesh.
  ASSERT_EQ(mesh.size(), 9u * 6);
  // The bottom-left corner piece stays 8x8 whatever the size.
  EXPECT_FLOAT_EQ(mesh[2].position.x - mesh[0].position.x, 8);
  EXPECT_FLOAT_EQ(mesh[2].position.y - mesh[0].position.y, 8);
  // The pieces together cover 200 x 100, so stretching the middle ones leaves no gap or overlap.
  EXPECT_NEAR(Area(mesh), 20000, 0.5f);
  img->SetNativeSize();
  rt.Frames(1);
  EXPECT_EQ(img->rectTransform()->rect().size(), Vec2(32, 32));
}

TEST_F(ImageFill, PreserveAspectFitsTheSpriteInside) {
  Image* img = MakeWith<Image>("Icon");
  img->SetSprite(Sprite::Create(Texture2D::Create(64, 32)));
  img->rectTransform()->SetSizeDelta({100, 100});
  img->SetPreserveAspect(true);
  rt.Frames(1);
  // The sprite is 2:1, so the width limits it: 100 wide gives 50 tall.
  EXPECT_NEAR(Area(img->localMesh()), 100 * 50, 0.5f);
}

}  // namespace ui_test
