// The real GL backend on an offscreen context (Mesa's llvmpipe in CI). Each test skips, saying
// why, only when no GL context can be made at all.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Display.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// Mesa keeps a few allocations for the life of its driver; unloading the driver between tests
// (each display is the last GL user) would turn them into leaks with no module to blame. Keep
// the GL library loaded for the whole test process, as the game keeps it for its whole run.
class KeepGlLoaded : public ::testing::Environment {
 public:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
};
const auto* const kKeepGlLoaded = ::testing::AddGlobalTestEnvironment(new KeepGlLoaded);

class GlRender : public ::testing::Test {
 protected:
  void SetUp() override {
    DisplayOptions o;
    o.width = 64;
    o.height = 64;
    o.offscreen = true;
    std::string why;
    display_ = Display::Create(o, &why);
    if (!display_) {
      std::cout << "No GL context, skipping: " << why << "\n";
      GTEST_SKIP() << "no GL context: " << why;
    }
  }
  void TearDown() override { display_.reset(); }

  Camera* MakeCamera(bool ortho, float size, Color background, float distance = 10) {
    auto* o = SceneObject::Create("Camera");
    o->transform().SetPosition(Vec3(0, 0, -distance));
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = ortho;
    cam->orthographicSize = size;
    cam->backgroundColor = background;
    return cam;
  }
  MeshRenderer* MakeBox(std::vector<std::shared_ptr<Material>> mats) {
    auto* r = SceneObject::Create("Box")->AddComponent<MeshRenderer>();
    r->mesh = MeshBuilder::Box();
    r->SetSharedMaterials(std::move(mats));
    return r;
  }
  // Lit or unlit red: only the red channel carries light.
  static bool IsRed(const Color& c) { return c.r > 0.3f && c.g < 0.1f && c.b < 0.1f; }

  testing_support::TestRuntime t_;
  std::unique_ptr<Display> display_;
};

TEST_F(GlRender, ScreenshotOfARedBoxShowsRedWhereTheBoxProjects) {
  const Color grey(0.5f, 0.5f, 0.5f, 1);
  auto* cam = MakeCamera(false, 0, grey, 3);
  auto red = Material::Create("Lit");
  red->SetColor(Color(1, 0, 0, 1));
  auto* box = MakeBox({red});
  box->transform().SetEulerAngles(Vec3(20, 30, 0));
  t_.Frames(1);

  testing_support::TempDir dir;
  std::string path = (dir.path() / "shot.png").string();
  ASSERT_TRUE(Renderer::Screenshot(path));
  auto shot = Texture2D::Load(path);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), 64);

  Vec3 centre = cam->WorldToScreenPoint(box->transform().position());
  EXPECT_TRUE(IsRed(shot->GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y))));
  // Every pixel is either the background or lit red; red ones lie inside the box's projection.
  Bounds b = box->bounds();
  Vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    Vec3 corner = b.center + b.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    Vec3 s = cam->WorldToScreenPoint(corner);
    lo = glm::min(lo, Vec2(s));
    hi = glm::max(hi, Vec2(s));
  }
  int reds = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      Color c = shot->GetPixel(x, y);
      if (!IsRed(c)) {
        if (x < lo.x - 1 || x > hi.x + 1 || y < lo.y - 1 || y > hi.y + 1) {
          EXPECT_NEAR(c.g, 0.5f, 0.02f) << "background at " << x << "," << y;
        }
        continue;
      }
      ++reds;
      EXPECT_TRUE(x >= lo.x - 1 && x <= hi.x + 1 && y >= lo.y - 1 && y <= hi.y + 1) << x << "," << y;
    }
  EXPECT_GT(reds, 100);
}

TEST_F(GlRender, OutlineFillGrowsAlongSmoothedNormals) {
  // 16 pixels per unit; a unit cube seen face on.
  MakeCamera(true, 2, Color(0, 0, 0, 1));
  auto fill = Material::Create("Outline/Fill");
  const float width = 0.5f;
  fill->SetFloat("_OutlineWidth", width);
  fill->SetColor("_OutlineColor", Color(1, 0, 0, 1));
  MakeBox({fill});
  t_.Frames(1);
  auto frame = Graphics::ReadPixels(nullptr);
  ASSERT_NE(frame, nullptr);
  int run = 0;
  for (int x = 0; x < 64; ++x) run += IsRed(frame->GetPixel(x, 32)) ? 1 : 0;
  // Corners move by width along (±1, ±1, ±1)/√3: the grown cube's half size is 0.5 + w/√3.
  // Along face normals it would be 0.5 + w, with cracks at the edges.
  float expected = 2 * (0.5f + width / std::sqrt(3.0f)) * 16;
  EXPECT_NEAR(run, expected, 1.5f);
}

TEST_F(GlRender, OutlineMaskKeepsTheFillOutsideTheObject) {
  MakeCamera(true, 2, Color(0, 0, 0, 1));
  auto body = Material::Create("Unlit");
  body->SetColor(Color(0, 0, 1, 1));
  auto fill = Material::Create("Outline/Fill");
  fill->SetFloat("_OutlineWidth", 0.5f);
  fill->SetColor("_OutlineColor", Color(1, 0, 0, 1));
  MakeBox({body, Material::Create("Outline/Mask"), fill});
  t_.Frames(1);
  auto frame = Graphics::ReadPixels(nullptr);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetPixel(32, 32), Color(0, 0, 1, 1)) << "inside: the body";
  EXPECT_TRUE(IsRed(frame->GetPixel(32 + 10, 32))) << "just outside: the outline";
  EXPECT_EQ(frame->GetPixel(32 + 20, 32), Color(0, 0, 0, 1)) << "further out: the background";
}

TEST_F(GlRender, DecalPaintLandsInsideTheProjectorFootprintOnly) {
  // A 2x2 quad: UV (u, v) is the point (2u - 1, 2v - 1). The projector covers x, y in [0, 1].
  auto* quad = SceneObject::Create("Quad")->AddComponent<MeshRenderer>();
  quad->mesh = MeshBuilder::Quad(Vec2(2));
  auto target = RenderTexture::GetTemporary(64, 64);
  auto paint = Material::Create("Decal");
  paint->SetColor(Color(1, 0, 0, 1));
  paint->SetMatrix("_DecalView", glm::lookAt(Vec3(0.5f, 0.5f, -5), Vec3(0.5f, 0.5f, 0), Vec3(0, 1, 0)));
  paint->SetMatrix("_DecalProj", glm::ortho(-0.5f, 0.5f, -0.5f, 0.5f, 0.1f, 10.0f));
  CommandBuffer cb;
  cb.SetRenderTarget(target);
  cb.ClearRenderTarget(false, true, Color(0));
  cb.DrawRenderer(quad, paint);
  Graphics::ExecuteCommandBuffer(cb);
  auto pixels = Graphics::ReadPixels(target);
  ASSERT_NE(pixels, nullptr);
  int inside = 0, outside = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      bool painted = IsRed(pixels->GetPixel(x, y));
      bool footprint = x >= 32 && y >= 32;
      if (x == 31 || x == 32 || y == 31 || y == 32) continue;  // the boundary texels
      (footprint ? inside : outside) += painted == footprint ? 0 : 1;
    }
  EXPECT_EQ(inside, 0) << "unpainted texels inside the footprint";
  EXPECT_EQ(outside, 0) << "painted texels outside the footprint";
  RenderTexture::ReleaseTemporary(target);
}

}  // namespace
