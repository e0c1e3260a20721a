// The backend's record of GL state: a run of draws asks for a change only where one differs.
#include "engine/render/GlStateCache.h"

#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace engine;

namespace {

TEST(GlStateCache, ProgramsTexturesAndUniformsChangeOnlyWhenTheyDiffer) {
  GlStateCache c;
  EXPECT_TRUE(c.Program(3));
  EXPECT_FALSE(c.Program(3));
  EXPECT_TRUE(c.Program(4));
  EXPECT_TRUE(c.Program(3));

  Vec4 red(1, 0, 0, 1), blue(0, 0, 1, 1);
  EXPECT_TRUE(c.Uniform(3, 7, &red, sizeof red));
  EXPECT_FALSE(c.Uniform(3, 7, &red, sizeof red));
  EXPECT_TRUE(c.Uniform(4, 7, &red, sizeof red)) << "each program holds its own values";
  EXPECT_TRUE(c.Uniform(3, 7, &blue, sizeof blue));
  EXPECT_FALSE(c.Uniform(3, -1, &blue, sizeof blue)) << "a uniform the shader does not have";
  Mat4 m(2);
  EXPECT_TRUE(c.Uniform(3, 8, &m, sizeof m));
  EXPECT_FALSE(c.Uniform(3, 8, &m, sizeof m));

  EXPECT_TRUE(c.Texture(0, 11));
  EXPECT_FALSE(c.Texture(0, 11));
  EXPECT_TRUE(c.Texture(1, 11));
  EXPECT_TRUE(c.ActiveUnit(1));
  EXPECT_FALSE(c.ActiveUnit(1));

  EXPECT_EQ(c.changes().programs, 3);
  EXPECT_EQ(c.changes().uniforms, 4);
  EXPECT_EQ(c.changes().textures, 2);

  // Forgotten state goes through again; a program's values go with it.
  c.ForgetTextures();
  EXPECT_TRUE(c.Texture(0, 11));
  c.ForgetUniformsOf(3);
  EXPECT_TRUE(c.Uniform(3, 8, &m, sizeof m));
  EXPECT_FALSE(c.Uniform(4, 7, &red, sizeof red));
  EXPECT_TRUE(c.Program(3)) << "a forgotten program is bound again";
  c.ForgetAll();
  EXPECT_TRUE(c.Uniform(4, 7, &red, sizeof red));
}

TEST(GlStateCache, FixedFunctionStateReportsOnlyTheGroupsThatChanged) {
  GlStateCache c;
  RenderState opaque;
  EXPECT_EQ(c.State(opaque), GlStateCache::kAllStates) << "nothing is known at first";
  EXPECT_EQ(c.State(opaque), 0u);

  RenderState glass = opaque;
  glass.srcBlend = BlendFactor::SrcAlpha;
  glass.dstBlend = BlendFactor::OneMinusSrcAlpha;
  glass.zWrite = false;
  EXPECT_EQ(c.State(glass), GlStateCache::kBlend | GlStateCache::kDepthWrite);
  EXPECT_EQ(c.State(glass), 0u);

  RenderState mask = glass;
  mask.colorMask = 0;
  mask.stencilComp = CompareFunction::Always;
  mask.stencilPass = StencilOp::Replace;
  mask.stencilRef = 1;
  EXPECT_EQ(c.State(mask), GlStateCache::kColorMask | GlStateCache::kStencil);
  mask.stencilRef = 2;
  EXPECT_EQ(c.State(mask), GlStateCache::kStencil);
  mask.cull = CullMode::Off;
  mask.zTest = CompareFunction::Always;
  EXPECT_EQ(c.State(mask), GlStateCache::kCull | GlStateCache::kDepthTest);

  // A clear writes the colour and depth masks behind the cache's back.
  c.ForgetStates(GlStateCache::kColorMask | GlStateCache::kDepthWrite);
  EXPECT_EQ(c.State(mask), GlStateCache::kColorMask | GlStateCache::kDepthWrite);
  // A clear that opens the masks leaves nothing to do for a state with them open.
  RenderState open = mask;
  open.colorMask = 15;
  open.zWrite = true;
  c.AssumeMasksOpen();
  EXPECT_EQ(c.State(open), 0u);
  EXPECT_EQ(c.changes().states, 6 + 2 + 2 + 1 + 2 + 2);
}

}  // namespace
