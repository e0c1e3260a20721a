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
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/GlDisplay.h"
#include "support/KeepGlLoaded.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// Fixture for tests that build a small scene, run frames and judge the pixels of a 64x64 screen.
// Scene objects belong to the test's own runtime, which is declared before the display and so
// outlives it. Most checks turn world sizes into pixel counts, so the camera set-up and the
// expected numbers must change together.
class GlRender : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    display_ = testing_support::OpenDisplay(64, 64, why);
    if (!display_) {
      std::cout << "No GL context, skipping: " << why << "\n";
      // Ends SetUp and keeps the test body from running, so the bodies may rely on a display.
      GTEST_SKIP() << "no GL context: " << why;
    }
  }
  void TearDown() override { display_.reset(); }

  // Puts the camera on the negative z side, facing the origin where the tests place their shapes.
  // The size matters to an orthographic view; the perspective callers pass 0 and set the scale by
  // distance. With size 2 the view is 4 units high, which is 16 pixels per unit.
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
  // Goes through a PNG on disk and back, so the pixel checks below also cover writing and loading
  // the image.
  ASSERT_TRUE(Renderer::Screenshot(path));
  auto shot = Texture2D::Load(path);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), 64);

  // The box is only turned, not moved, so its centre lies on the camera's axis and lands in the
  // middle of the screen.
  Vec3 centre = cam->WorldToScreenPoint(box->transform().position());
  EXPECT_TRUE(IsRed(shot->GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y))));
  // Every pixel is either the background or lit red; red ones lie inside the box's projection.
  Bounds b = box->bounds();
  // Starts inside out, so the first corner replaces both limits.
  Vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the sign on each axis: i = 5 (binary 101) gives the corner (+x,
    // -y, +z). Together the eight values visit every corner once.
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
        // The rectangle around the projected corners is larger than the box's outline, so a pixel
        // inside it that is not red proves nothing. Only pixels more than one pixel outside it
        // must be background.
        if (x < lo.x - 1 || x > hi.x + 1 || y < lo.y - 1 || y > hi.y + 1) {
          EXPECT_NEAR(c.g, 0.5f, 0.02f) << "background at " << x << "," << y;
        }
        continue;
      }
      ++reds;
      EXPECT_TRUE(x >= lo.x - 1 && x <= hi.x + 1 && y >= lo.y - 1 && y <= hi.y + 1) << x << "," << y;
    }
  // Without a minimum, a frame with no box at all would pass the loop above.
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
  // Row 32 runs through the middle of the cube, so the count of red pixels is the grown cube's
  // width.
  for (int x = 0; x < 64; ++x) run += IsRed(frame->GetPixel(x, 32)) ? 1 : 0;
  // Corners move by width along (±1, ±1, ±1)/√3: the grown cube's half size is 0.5 + w/√3.
  // Along face normals it would be 0.5 + w, with cracks at the edges.
  float expected = 2 * (0.5f + width / std::sqrt(3.0f)) * 16;
  // With w = 0.5 the half size is 0.5 + 0.289 = 0.789, so about 25.2 pixels are expected. Growth
  // along face normals would give 32, far outside the tolerance.
  EXPECT_NEAR(run, expected, 1.5f);
}

TEST_F(GlRender, OutlineMaskKeepsTheFillOutsideTheObject) {
  MakeCamera(true, 2, Color(0, 0, 0, 1));
  auto body = Material::Create("Unlit");
  body->SetColor(Color(0, 0, 1, 1));
  auto fill = Material::Create("Outline/Fill");
  fill->SetFloat("_OutlineWidth", 0.5f);
  fill->SetColor("_OutlineColor", Color(1, 0, 0, 1));
  // The box is drawn once with each material. The mask marks the object's own pixels, which the
  // fill then leaves alone, so the body's blue survives there.
  MakeBox({body, Material::Create("Outline/Mask"), fill});
  t_.Frames(1);
  auto frame = Graphics::ReadPixels(nullptr);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetPixel(32, 32), Color(0, 0, 1, 1)) << "inside: the body";
  // The body reaches 8 pixels from the centre and the outline about 12.6, so 10 falls in the band
  // between them and 20 lies beyond both.
  EXPECT_TRUE(IsRed(frame->GetPixel(32 + 10, 32))) << "just outside: the outline";
  EXPECT_EQ(frame->GetPixel(32 + 20, 32), Color(0, 0, 0, 1)) << "further out: the background";
}

// Paints a 2x2 quad (UV (u, v) is its local point (2u - 1, 2v - 1)) with a projector that
// covers world x, y in [0, 1], and reports texels that disagree with `footprint`.
template <class Footprint>
std::pair<int, int> PaintQuad(Renderer* quad, Footprint footprint) {
  // The target is laid out by UV, not by screen position: its 64 texels span the quad's 2 units,
  // and local 0 falls between texels 31 and 32.
  auto target = RenderTexture::GetTemporary(64, 64);
  auto paint = Material::Create("Decal");
  paint->SetColor(Color(1, 0, 0, 1));
  // The projector stands 5 units in front of the quad's plane, well inside its depth range of 0.1
  // to 10. Half a unit to each side of (0.5, 0.5) gives the covered square from 0 to 1.
  paint->SetMatrix("_DecalView", glm::lookAt(Vec3(0.5f, 0.5f, -5), Vec3(0.5f, 0.5f, 0), Vec3(0, 1, 0)));
  paint->SetMatrix("_DecalProj", glm::ortho(-0.5f, 0.5f, -0.5f, 0.5f, 0.1f, 10.0f));
  CommandBuffer cb;
  cb.SetRenderTarget(target);
  // The target comes from a pool, so it is cleared first; after that, red can only come from the
  // paint.
  cb.ClearRenderTarget(false, true, Color(0));
  cb.DrawRenderer(quad, paint);
  Graphics::ExecuteCommandBuffer(cb);
  auto pixels = Graphics::ReadPixels(target);
  // Given back only after its pixels have been copied out, since a released target may be handed
  // to someone else.
  RenderTexture::ReleaseTemporary(target);
  int missing = 0, stray = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The footprints' edges run along column 32 and row 32, and texels right beside an edge may
      // fall either way through rounding.
      if (x == 15 || x == 16 || x == 31 || x == 32 || x == 47 || x == 48 || y == 31 || y == 32) continue;
      bool painted = pixels->GetPixel(x, y).r > 0.5f;
      bool inside = footprint(x, y);
      // Two separate counts tell paint that failed to land from paint that landed where it should
      // not.
      missing += inside && !painted;
      stray += painted && !inside;
    }
  return {missing, stray};
}

TEST_F(GlRender, DecalPaintLandsInsideTheProjectorFootprintOnly) {
  auto* quad = SceneObject::Create("Quad")->AddComponent<MeshRenderer>();
  quad->mesh = MeshBuilder::Quad(Vec2(2));
  // The quad spans -1 to 1, so the projector's 0 to 1 covers the upper half of both axes, texels
  // 32 and up.
  auto [missing, stray] = PaintQuad(quad, [](int x, int y) { return x >= 32 && y >= 32; });
  EXPECT_EQ(missing, 0) << "unpainted texels inside the footprint";
  EXPECT_EQ(stray, 0) << "painted texels outside the footprint";

  // A skinned mesh is painted where its bones hold it now: moved right by 1, its left half
  // lies under the projector.
  auto mesh = MeshBuilder::Quad(Vec2(2));
  mesh->SetBoneWeights(std::vector<BoneWeight>(mesh->vertexCount()));
  // An identity bind pose leaves the bone's own matrix as the only thing that moves the vertices.
  mesh->SetBindposes({Mat4(1)});
  auto* o = SceneObject::Create("Skinned");
  auto* bone = SceneObject::Create("Bone", &o->transform());
  bone->transform().SetLocalPosition(Vec3(1, 0, 0));
  auto* skinned = o->AddComponent<SkinnedMeshRenderer>();
  skinned->sharedMesh = mesh;
  skinned->SetBones({&bone->transform()});
  // The bone shifts the quad to world x from 0 to 2. The part under the projector is now the left
  // half in UV, so the expected columns change sides while the rows stay. std::tie writes into the
  // two names declared above.
  std::tie(missing, stray) = PaintQuad(skinned, [](int x, int y) { return x < 32 && y >= 32; });
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(stray, 0);
}

}  // namespace

namespace {

// Where the red pixels of columns [x0, x1) are on average (x), and how many there are.
std::pair<float, int> RedCentroidX(const Texture2D& t, int x0 = 0, int x1 = 1 << 30) {
  // The default upper column is far beyond any image and is cut to the width below, so leaving the
  // range out means the whole picture.
  float sum = 0;
  int n = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = x0; x < std::min(x1, t.width()); ++x) {
      Color c = t.GetPixel(x, y);
      if (c.r > 0.3f && c.g < 0.1f && c.b < 0.1f) {
        sum += static_cast<float>(x);
        ++n;
      }
    }
  // With no red pixels there is nothing to divide by; -1 cannot be mistaken for a column.
  return {n ? sum / static_cast<float>(n) : -1.0f, n};
}

TEST_F(GlRender, EveryShaderBuildsOnTheEsProfileToo) {
  // The fixture's display is closed first, so the ES one is created with no other display open.
  display_.reset();
  DisplayOptions o;
  o.width = 32;
  o.height = 32;
  o.offscreen = true;
  o.preferGles = true;
  std::string why;
  display_ = Display::Create(o, &why);
  ASSERT_NE(display_, nullptr) << why;  // Create compiles every shader and fails if one does not
  // ES is only a preference, so creation may succeed with a desktop context; the rest would then
  // not test the ES profile.
  if (!display_->gles()) GTEST_SKIP() << "no ES context here: " << display_->glVersion();
  MakeCamera(false, 0, Color(0, 0, 0, 1), 3);
  auto red = Material::Create("Lit");
  red->SetColor(Color(1, 0, 0, 1));
  MakeBox({red});
  t_.Frames(1);
  auto frame = Graphics::ReadPixels(nullptr);
  ASSERT_NE(frame, nullptr);
  EXPECT_GT(RedCentroidX(*frame).second, 50);
}

TEST_F(GlRender, SkinnedMeshesFollowTheirBonesWhenDrawnTogether) {
  MakeCamera(true, 2, Color(0, 0, 0, 1));  // 16 pixels per unit
  auto mesh = MeshBuilder::Quad(Vec2(0.5f));
  mesh->SetBoneWeights(std::vector<BoneWeight>(mesh->vertexCount()));  // all on bone 0
  mesh->SetBindposes({glm::translate(Mat4(1), Vec3(0, 0, 0))});
  auto red = Material::Create("Unlit");
  red->SetColor(Color(1, 0, 0, 1));
  std::vector<SkinnedMeshRenderer*> skins;
  // Each skin gets a bone of its own while mesh and material are shared, which is what lets one
  // instanced call draw both.
  for (float x : {-1.0f, 1.0f}) {
    auto* o = SceneObject::Create("Skinned");
    auto* bone = SceneObject::Create("Bone", &o->transform());
    bone->transform().SetLocalPosition(Vec3(x, 0, 0));
    auto* r = o->AddComponent<SkinnedMeshRenderer>();
    r->sharedMesh = mesh;
    r->SetBones({&bone->transform()});
    r->SetLocalBounds(Bounds(Vec3(0), Vec3(4)));
    r->SetSharedMaterials({red});
    skins.push_back(r);
  }
  t_.Frames(1);
  EXPECT_EQ(t_.rt().GetSystem<RenderSystem>().stats().drawCalls, 1) << "one instanced call";
  auto frame = Graphics::ReadPixels(nullptr);
  ASSERT_NE(frame, nullptr);
  // Left half and right half each hold one 8x8 quad, centred 16 pixels from the middle.
  auto left = RedCentroidX(*frame, 0, 32);
  auto all = RedCentroidX(*frame);
  // The left quad is centred at pixel 32 - 16 = 16 and covers columns 12 to 19, whose mean index
  // is 15.5. The two quads together average (15.5 + 47.5) / 2 = 31.5.
  EXPECT_NEAR(left.first, 15.5f, 0.75f);
  EXPECT_NEAR(left.second, 64, 8);
  EXPECT_NEAR(all.first, 31.5f, 0.75f);
  EXPECT_NEAR(all.second, 128, 16);

  // Moving a bone moves its skin.
  skins[1]->bones[0]->SetLocalPosition(Vec3(1.5f, 0, 0));
  t_.Frames(1);
  frame = Graphics::ReadPixels(nullptr);
  // Half a unit is 8 pixels, but only one of the two quads moved, so the common average shifts by
  // 4.
  EXPECT_NEAR(RedCentroidX(*frame).first, 31.5f + 4, 0.75f);
}

TEST_F(GlRender, InterfaceQuadsAreClippedAndBlitsAndCopiesMovePixels) {
  MakeCamera(true, 2, Color(0, 0, 0, 1));
  auto& ui = t_.rt().GetSystem<RenderSystem>().uiDrawList();
  const Vec4 clip(0, 0, 20, 64);
  // The quad spans columns 8 to 55 and the clip ends at column 20, so pixel 10 is inside both and
  // pixel 30 is inside the quad alone.
  ui.AddQuad(UiLayer::Interface, nullptr, Vec4(8, 8, 48, 48), Vec4(0, 0, 1, 1), Color(1, 0, 0, 1), &clip);
  t_.Frames(1);
  auto frame = Graphics::ReadPixels(nullptr);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetPixel(10, 30), Color(1, 0, 0, 1));
  EXPECT_EQ(frame->GetPixel(30, 30), Color(0, 0, 0, 1)) << "outside the clip rect";

  auto checker = Texture2D::Create(2, 2);
  // Point filtering keeps each texel a solid block, 8x8 pixels in the 16x16 target, so the colours
  // can be compared exactly.
  checker->filterMode = FilterMode::Point;
  checker->SetPixel(0, 0, Color(1, 0, 0, 1));
  checker->SetPixel(1, 1, Color(0, 1, 0, 1));
  checker->Apply();
  auto a = RenderTexture::GetTemporary(16, 16), b = RenderTexture::GetTemporary(16, 16);
  Graphics::Blit(checker, a);
  Graphics::CopyTexture(a, b);
  // Reading the second target covers both steps, since its pixels passed through the blit and then
  // the copy.
  auto out = Graphics::ReadPixels(b);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->GetPixel(2, 2), Color(1, 0, 0, 1));
  EXPECT_EQ(out->GetPixel(13, 13), Color(0, 1, 0, 1));
  // This block shows texel (1, 0), which was never set: the check expects a new texture to start
  // out white.
  EXPECT_EQ(out->GetPixel(13, 2), Color(1, 1, 1, 1));
}

}  // namespace

namespace {

// The comparison is exact, so faintly blended edge pixels count too. It works only for cameras
// that clear to opaque black.
int CountNotBackground(const Texture2D& t) {
  int n = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) n += t.GetPixel(x, y) != Color(0, 0, 0, 1) ? 1 : 0;
  return n;
}

TEST_F(GlRender, ParticlesLinesAndDissolveReachTheScreen) {
  MakeCamera(true, 2, Color(0, 0, 0, 1));
  auto* ps = SceneObject::Create("Puff")->AddComponent<ParticleSystem>();
  // No steady rate and one burst of a single particle at time 0 leave exactly one billboard; with
  // zero speed it stays at the centre.
  ps->rateOverTime = 0;
  ps->bursts = {{0, 1}};
  ps->startSpeed = Vec2(0);
  ps->startSize = Vec2(1);
  ps->startLifetime = Vec2(10);
  ps->Play();
  t_.Frames(1);
  auto frame = Graphics::ReadPixels(nullptr);
  ASSERT_NE(frame, nullptr);
  // A round billboard of one unit (16 pixels) across at the centre.
  EXPECT_GT(frame->GetPixel(32, 32).r, 0.5f);
  EXPECT_EQ(frame->GetPixel(32 + 12, 32), Color(0, 0, 0, 1));
  int puff = CountNotBackground(*frame);
  // A disc with a radius of 8 pixels covers about 201. The tolerance takes up the soft rim, while
  // a full 16x16 square, 256, would fail.
  EXPECT_NEAR(puff, 3.14159f * 8 * 8, 40);
  // Hidden so that the next count sees the line alone; the line is switched off below for the same
  // reason.
  ps->gameObject()->SetActive(false);

  auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
  // The view ends at x = -2 and 2, so both ends of the line are off screen and the band crosses
  // all 64 columns. At y = 1 it is centred 16 rows above the middle.
  line->SetPositions({{-3, 1, 0}, {3, 1, 0}});
  line->SetWidth(0.25f);
  line->SetColors(Color(0, 1, 0, 1));
  t_.Frames(1);
  frame = Graphics::ReadPixels(nullptr);
  EXPECT_EQ(frame->GetPixel(5, 32 + 16), Color(0, 1, 0, 1));
  EXPECT_NEAR(CountNotBackground(*frame), 64 * 4, 40) << "a 4-pixel band across the frame";
  line->SetEnabled(false);

  auto dissolve = Material::Create("Dissolve");
  dissolve->SetColor(Color(1, 0, 0, 1));
  MakeBox({dissolve});
  t_.Frames(1);
  // The count before any dissolving, one 16x16 face, is the measure for the partly dissolved box.
  int whole = CountNotBackground(*Graphics::ReadPixels(nullptr));
  EXPECT_NEAR(whole, 16 * 16, 20);
  dissolve->SetFloat("_DissolveAmount", 0.5f);
  t_.Frames(1);
  int half = CountNotBackground(*Graphics::ReadPixels(nullptr));
  EXPECT_GT(half, 0);
  EXPECT_LT(half, whole);
  // Slightly past 1, the point by which nothing of the box may remain on screen.
  dissolve->SetFloat("_DissolveAmount", 1.01f);
  t_.Frames(1);
  EXPECT_EQ(CountNotBackground(*Graphics::ReadPixels(nullptr)), 0);
}

}  // namespace
