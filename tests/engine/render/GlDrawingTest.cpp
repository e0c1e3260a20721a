// How the GL backend draws on a real (offscreen) context: multisampled frames read back
// resolved, mipmapped textures, state that reaches the driver only when it changed, and font
// atlases uploaded a few rows at a time.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <iostream>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/GlBackend.h"
#include "engine/render/GlStateCache.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "support/GlDisplay.h"
#include "support/KeepGlLoaded.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// Fixture for tests on a 64x64 offscreen display. The runtime member is declared before the
// display, and TearDown drops the display first, so the GL context goes while the engine runtime
// still exists.
class GlDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    display_ = testing_support::OpenDisplay(64, 64, why);
    // Skipping inside SetUp also keeps the test body from running, so the tests use display_
    // without a null check.
    if (!display_) GTEST_SKIP() << "no GL context: " << why;
  }
  void TearDown() override { display_.reset(); }
  RenderSystem& rs() { return t_.rt().GetSystem<RenderSystem>(); }
  // A cast to a reference throws std::bad_cast for another kind of backend, so a test fails at
  // once instead of reading counters that are not there.
  GlBackend& gl() { return dynamic_cast<GlBackend&>(rs().backend()); }
  void Camera2D() {
    auto* o = SceneObject::Create("Camera");
    o->transform().SetPosition(Vec3(0, 0, -10));
    auto* cam = o->AddComponent<Camera>();
    // The orthographic size is half the view's height: 2 * 2 = 4 units over 64 rows gives the 16
    // pixels per unit that the tests count with.
    cam->orthographic = true;
    cam->orthographicSize = 2;  // 16 pixels per unit
    cam->backgroundColor = Color(0, 0, 0, 1);
  }
  MeshRenderer* Draw(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vec3 at) {
    auto* r = SceneObject::Create("Shape")->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterials({std::move(m)});
    r->transform().SetPosition(at);
    return r;
  }

  testing_support::TestRuntime t_;
  std::unique_ptr<Display> display_;
};

TEST_F(GlDrawing, FramesAreMultisampledAndReadBackResolvedAndExact) {
  GLint most = 0;
  // Four samples are demanded only where the driver offers that many; a weaker driver may settle
  // for fewer.
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  if (most >= 4) {
    EXPECT_EQ(display_->samples(), 4);
  }
  Camera2D();
  auto white = Material::Create("Unlit");
  white->SetColor(Color(1, 1, 1, 1));
  // Unturned, the unit box would span pixels 24 to 40 exactly and no pixel would be partly
  // covered; 20 degrees makes its edges cut through pixels.
  Draw(MeshBuilder::Box(), white, Vec3(0))->transform().SetEulerAngles(Vec3(0, 0, 20));
  // An exact colour in a corner, over the world.
  const Color exact(0.2f, 0.4f, 0.6f, 1.0f);
  rs().uiDrawList().AddQuad(UiLayer::Interface, nullptr, Vec4(0, 0, 8, 8), Vec4(0, 0, 1, 1), exact);
  t_.Frames(1);
  auto frame = Graphics::ReadPixels(nullptr);
  ASSERT_NE(frame, nullptr);
  int inside = 0, edge = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float r = frame->GetPixel(x, y).r;
      inside += r > 0.99f;
      edge += r > 0.05f && r < 0.95f;
    }
  // One unit is 16 pixels, so the face covers about 16 * 16 = 256; the lower bound leaves out
  // pixels that the edges only touch.
  EXPECT_GT(inside, 150);
  if (display_->samples() > 1) {
    EXPECT_GT(edge, 20) << "the slanted edges blend into the background";
  }
  Color c = frame->GetPixel(3, 3);
  // The three channels are whole 8-bit levels (0.2 * 255 = 51, then 102 and 153), so half a level
  // of tolerance rejects a result that is off by even one.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(c[i], exact[i], 0.5f / 255) << i;
}

TEST_F(GlDrawing, ARepeatedFrameBindsAndUploadsNothing) {
  Camera2D();
  auto red = Material::Create("Lit");
  red->SetColor(Color(1, 0, 0, 1));
  Draw(MeshBuilder::Box(), red, Vec3(-1, 0, 0));
  Draw(MeshBuilder::Sphere(), red, Vec3(1, 0, 0));
  // The first frames send everything once; after them the cache holds what a frame leaves behind,
  // which is the state that the measured frame starts from.
  t_.Frames(2);
  GlStateChanges before = gl().stateChanges();
  t_.Frames(1);
  GlStateChanges after = gl().stateChanges();
  // The counters keep growing, so each check subtracts an earlier copy to get the changes of one
  // frame.
  EXPECT_EQ(after.programs - before.programs, 0) << "two draws of one material: the program stays bound";
  EXPECT_EQ(after.uniforms - before.uniforms, 0) << "the same camera, light and colour";
  EXPECT_EQ(after.textures - before.textures, 0);
  EXPECT_EQ(after.states - before.states, 0);

  red->SetColor(Color(0.5f, 0, 0, 1));
  t_.Frames(1);
  GlStateChanges changed = gl().stateChanges();
  // Both shapes share the material, so the second draw finds the new colour already in place and
  // adds no change of its own.
  EXPECT_EQ(changed.uniforms - after.uniforms, 1) << "only the colour";
  EXPECT_EQ(changed.programs - after.programs, 0);
}

TEST_F(GlDrawing, ATextureDrawnSmallIsAveragedByItsMipmaps) {
  // One-pixel black and white checks, drawn at an eighth of their size.
  auto checks = Texture2D::Create(64, 64);
  // Any 2x2 block holds two black and two white texels, so every smaller mipmap level is an even
  // 0.5. At an eighth of the size, one pixel stands for 8 * 8 = 64 texels, 32 of each colour.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) checks->SetPixel(x, y, (x + y) % 2 ? Color(1, 1, 1, 1) : Color(0, 0, 0, 1));
  checks->Apply();
  ASSERT_EQ(checks->filterMode, FilterMode::Trilinear);
  rs().uiDrawList().AddQuad(UiLayer::Interface, checks, Vec4(16, 16, 8, 8), Vec4(0, 0, 1, 1), Color(1));
  t_.Frames(1);
  auto frame = Graphics::ReadPixels(nullptr);
  ASSERT_NE(frame, nullptr);
  // The quad covers pixels 16 to 23; its outermost ring is left out so that only interior pixels
  // are judged.
  for (int y = 17; y < 23; ++y)
    for (int x = 17; x < 23; ++x) EXPECT_NEAR(frame->GetPixel(x, y).r, 0.5f, 0.1f) << x << "," << y;
}

TEST(GlWindow, DrawsStraightIntoTheWindowAndKeepsTheShownFrameForScreenshots) {
  testing_support::TestRuntime t;
  std::string why;
  auto display = testing_support::OpenDisplay(48, 32, why, true);
  if (!display) GTEST_SKIP() << "no window with a GL context here: " << why;
  RenderSystem& rs = t.rt().GetSystem<RenderSystem>();
  auto& gl = dynamic_cast<GlBackend&>(rs.backend());
  EXPECT_EQ(gl.screenSamples(), 0) << "no framebuffer of its own: the window's is the screen";
  // Starts at a value no framebuffer has, so a query that wrote nothing cannot pass for 0, the
  // window's own framebuffer.
  GLint bound = -1;
  // Has to be on before the frame is presented: GL leaves the back buffer undefined after a swap,
  // so the later read needs a copy taken earlier.
  display->KeepFrames(true);
  const Color green(0.2f, 0.8f, 0.4f, 1);
  rs.uiDrawList().AddQuad(UiLayer::Interface, nullptr, Vec4(0, 0, 48, 32), Vec4(0, 0, 1, 1), green);
  t.Frames(1);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(bound, 0) << "the frame went to the window";
  display->Present();
  auto shot = Graphics::ReadPixels(nullptr);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), display->width());
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(shot->GetPixel(10, 10)[i], green[i], 0.5f / 255) << "kept from before the swap";
}

// Uploads of the font atlas (1024 texels wide), as the driver sees them.
struct AtlasUploads {
  // GL entry points are plain function pointers with no room for a context argument, so the hooks
  // and their counts are static. Only one instance may live at a time: a second would save the
  // hook itself as the real function, and the hook would then call itself without end.
  static inline int fullUploads = 0, rows = 0;
  static inline decltype(epoxy_glTexImage2D) realImage = nullptr;
  static inline decltype(epoxy_glTexSubImage2D) realSubImage = nullptr;
  static void EPOXY_CALLSPEC Image(GLenum t, GLint l, GLint f, GLsizei w, GLsizei h, GLint b, GLenum pf, GLenum ty,
                                   const void* p) {
    // The atlas is recognised by its width at mipmap level 0; other uploads pass through
    // uncounted.
    if (w == 1024 && l == 0) ++fullUploads;
    realImage(t, l, f, w, h, b, pf, ty, p);
  }
  static void EPOXY_CALLSPEC SubImage(GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum pf, GLenum ty,
                                      const void* p) {
    if (w == 1024 && l == 0) rows += h;
    realSubImage(t, l, x, y, w, h, pf, ty, p);
  }
  AtlasUploads() {
    // Calls that libepoxy has not resolved yet go through a stub that calls the pointer
    // again: resolve them first, with uploads of nothing.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL holds an error flag until it is read and hands out one per call, so the loop empties them
    // all before the test goes on.
    while (glGetError() != GL_NO_ERROR) {
    }
    realImage = epoxy_glTexImage2D;
    realSubImage = epoxy_glTexSubImage2D;
    // The usual GL names are macros for these libepoxy pointers, so swapping a pointer redirects
    // the engine's uploads too.
    epoxy_glTexImage2D = Image;
    epoxy_glTexSubImage2D = SubImage;
  }
  // Runs at the end of the test body, before TearDown, so the display closes and later tests run
  // with the real functions back in place.
  ~AtlasUploads() {
    epoxy_glTexImage2D = realImage;
    epoxy_glTexSubImage2D = realSubImage;
  }
};

TEST_F(GlDrawing, ANewGlyphUploadsOnlyTheAtlasRowsItTook) {
  Font& font = t_.rt().GetSystem<UiSystem>().DefaultFont();
  // The order matters: laying out the text puts missing glyphs into the atlas, the flush sends
  // them, and only then is a frame drawn with it. The quads stay alive until that frame is done.
  auto write = [&](const std::string& text) {
    std::vector<UiVertex> quads;
    TextLayout::AppendQuads(quads, font, text, 20, UiRect{0, 0, 64, 64}, TextAnchor::MiddleCenter, false, 1,
                            Color(1), 1);
    font.FlushAtlas();
    rs().uiDrawList().AddTriangles(UiLayer::Interface, font.atlas(), quads.data(), quads.size());
    t_.Frames(1);
  };
  // Written before the hooks go in, so the atlas's first upload is not counted.
  write("Ab");
  AtlasUploads uploads;
  write("Ab");
  EXPECT_EQ(uploads.fullUploads + uploads.rows, 0) << "nothing new, nothing sent";
  // The first two letters are already in the atlas, so any rows counted here come from the
  // character after them.
  write("Ab\xC3\x86");  // a new glyph
  EXPECT_EQ(uploads.fullUploads, 0);
  EXPECT_GT(uploads.rows, 0);
  EXPECT_LE(uploads.rows, 30) << "the glyph's rows, not the atlas's 1024";
}

}  // namespace
