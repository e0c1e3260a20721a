// The blood painter: its textures over enable, clear and destroy, the projector's box for any
// normal, and (on a real GL context) paint landing on the skin where the hit was.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "sandbox/GameController.h"
#include "sandbox/objects/BloodDecal.h"
#include "support/GlDisplay.h"
#include "support/KeepGlLoaded.h"
#include "support/TestRuntime.h"

using engine::Color;
using engine::Vec3;
using engine::Vec4;

namespace {

// Follows a blood painter's textures through enable, disable and Clear, and checks the projector
// that places a splash. The fixture supplies a red decal material through the GameController
// instance, which must exist before a character is made, and a white 64 x 64 skin. Texture
// bookkeeping is checked without opening a display and the projector on plain matrices. Only the
// last test reads painted pixels back, and it skips itself where no display can be opened.
struct Blood : testing::Test {
  testing_support::TestRuntime t;
  std::shared_ptr<engine::Material> skin = engine::Material::Create("Unlit");
  engine::MeshRenderer* renderer = nullptr;

  void SetUp() override {
    auto* gc = engine::SceneObject::Create("GameController")->AddComponent<GameController>();
    gc->config = std::make_shared<ConfigSO>();
    auto blood = engine::Material::Create("Decal");
    blood->SetColor(Color(1, 0, 0, 1));
    // The splat is white and opaque in every texel, so a splash fills its box evenly and its
    // colour is the material's red.
    auto splat = engine::Texture2D::Create(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) splat->SetPixel(x, y, Color(1));
    splat->Apply();
    blood->SetMainTexture(splat);
    gc->config->bloodMaterials = {blood};
    auto white = engine::Texture2D::Create(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) white->SetPixel(x, y, Color(1));
    white->Apply();
    skin->SetMainTexture(white);
  }
  // A character: a 2x2 quad facing -z (UV (u, v) at local (2u - 1, 2v - 1)) under its object.
  BloodDecal* Character() {
    auto* o = engine::SceneObject::Create("Human");
    auto* body = engine::SceneObject::Create("Body", &o->transform());
    renderer = body->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::MeshBuilder::Quad(engine::Vec2(2));
    renderer->SetSharedMaterial(skin);
    // Added last, because the painter arms itself on being added and needs the renderer, its mesh
    // and its skin by then.
    return o->AddComponent<BloodDecal>();
  }
  // The measure for leaks: if switching a painter on and off took new textures instead of reusing
  // those handed back, this number would grow.
  size_t Pooled() { return t.rt().GetSystem<engine::RenderSystem>().temporaryPoolSize(); }
};

TEST_F(Blood, PaintsOnAPrivateCopyAndComesBackCleanAfterRecall) {
  BloodDecal* decal = Character();
  ASSERT_TRUE(decal->IsArmed());
  ASSERT_TRUE(decal->mainTexture);
  EXPECT_EQ(decal->mainTexture->width(), 64);
  EXPECT_EQ(decal->mainTexture->height(), 64);
  EXPECT_EQ(decal->mainTexture->filterMode, engine::FilterMode::Point);
  EXPECT_NE(renderer->sharedMaterial(), skin) << "the renderer shows its own instance";
  EXPECT_EQ(renderer->sharedMaterial()->GetRenderTexture(engine::Shader::PropertyToID("_MainTex")),
            decal->mainTexture);
  EXPECT_EQ(skin->GetRenderTexture(engine::Shader::PropertyToID("_MainTex")), nullptr)
      << "the template's skin stays clean";
  EXPECT_EQ(decal->commandBuffer.name, "blood decal");

  // Spawned and recalled many times: two textures held at any time, the template's skin kept.
  const size_t pooled = Pooled();
  for (int i = 0; i < 20; ++i) {
    decal->gameObject()->SetActive(false);
    decal->gameObject()->SetActive(true);
  }
  EXPECT_EQ(Pooled(), pooled);
  // Were it taken again while the renderer shows the private instance, that instance would pass
  // for the original and Clear would bring back the painted skin.
  EXPECT_EQ(decal->temp, skin) << "the original skin is taken once";
  EXPECT_TRUE(decal->IsArmed());

  decal->Clear();
  EXPECT_FALSE(decal->IsArmed());
  EXPECT_EQ(renderer->sharedMaterial(), skin) << "the unpainted skin shows again";
  decal->AddBloodDecal(Vec3(0), Vec3(0, 0, -1), 0.15f);  // ignored until enabled again
  // Clear leaves the painter disarmed; switching the object off and on is what arms it again.
  decal->gameObject()->SetActive(false);
  decal->gameObject()->SetActive(true);
  EXPECT_TRUE(decal->IsArmed());
}

TEST_F(Blood, WithoutBloodOrSkinTextureNothingIsPainted) {
  // Emptied before the character is made, because the painter looks for its blood while it is
  // being added.
  GameController::instance->config->bloodMaterials.clear();
  EXPECT_FALSE(Character()->IsArmed());
  // The other half of the condition: now there is blood, but the new skin has no texture to copy.
  GameController::instance->config->bloodMaterials = {engine::Material::Create("Decal")};
  skin = engine::Material::Create("Unlit");
  BloodDecal* decal = Character();
  EXPECT_FALSE(decal->IsArmed());
  // Nothing is asserted after these two calls; an unarmed painter simply has to survive them.
  decal->AddBloodDecal(Vec3(0), Vec3(0, 1, 0), 0.15f);
  decal->Clear();
}

TEST(BloodProjector, BoxLiesAlongTheNormalForAnyNormal) {
  const Vec3 p(1, 2, 0.5f);
  // The vertical normals are the hard ones: a view built with y as its up direction has no
  // sideways axis there and turns into NaN, which the finite checks below catch.
  for (Vec3 n : {Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1), glm::normalize(Vec3(1, 1, 0))}) {
    SCOPED_TRACE(testing::Message() << n.x << "," << n.y << "," << n.z);
    const engine::Mat4 m = BloodDecal::ProjectorProjection(0.15f) * BloodDecal::ProjectorView(p, n);
    auto inside = [&](const Vec3& w) {
      // A point is inside when w is positive and x, y and z, divided by w, all lie in -1..1.
      // Without the test on w, a point behind a perspective projector could pass.
      Vec4 c = m * Vec4(w, 1);
      Vec3 ndc = Vec3(c) / c.w;
      EXPECT_TRUE(std::isfinite(ndc.x) && std::isfinite(ndc.y) && std::isfinite(ndc.z));
      return c.w > 0 && std::abs(ndc.x) <= 1 && std::abs(ndc.y) <= 1 && std::abs(ndc.z) <= 1;
    };
    Vec3 side = std::abs(n.y) > 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    // Removes the part along n, leaving a direction in the surface. For n = (0.71, 0.71, 0), side
    // starts as (0, 1, 0), loses (0.5, 0.5, 0) and becomes (-0.71, 0.71, 0) once normalized.
    side = glm::normalize(side - n * glm::dot(side, n));
    EXPECT_TRUE(inside(p - n * 0.3f)) << "the surface under the hit";
    EXPECT_TRUE(inside(p - n * 0.3f + side * 0.1f));
    // With a half width of 0.15, an offset of 0.1 is inside and 0.2 is outside.
    EXPECT_FALSE(inside(p - n * 0.3f + side * 0.2f)) << "beyond the box's half width";
    EXPECT_FALSE(inside(p + n * 0.3f)) << "in front of the projector";
  }
}

// On a real context: the hit's patch turns red on the skin, the rest stays white, and Clear
// wipes it to transparent black.
TEST_F(Blood, PaintLandsWhereTheHitWas) {
  std::string why;
  // Opened before the character is made, so that the painter creates its textures with the context
  // present.
  auto display = testing_support::OpenDisplay(64, 64, why);
  if (!display) GTEST_SKIP() << "no GL context: " << why;
  BloodDecal* decal = Character();
  ASSERT_TRUE(decal->IsArmed());
  // World (0.5, 0.5) on the quad is UV (0.75, 0.75); the box is ±0.25 wide: texels 40..55.
  // The hit lies a little in front of the skin, as a contact point does.
  decal->AddBloodDecal(Vec3(0.5f, 0.5f, -0.05f), Vec3(0, 0, -1), 0.25f);
  auto pixels = engine::Graphics::ReadPixels(decal->mainTexture);
  auto copy = engine::Graphics::ReadPixels(decal->tempTexture);
  ASSERT_TRUE(pixels && copy);
  auto red = [](Color c) { return c.r > 0.8f && c.g < 0.3f && c.b < 0.3f; };
  EXPECT_TRUE(red(pixels->GetPixel(48, 48)));
  EXPECT_TRUE(red(copy->GetPixel(48, 48))) << "the copy holds the blood painted so far";
  // This is where the paint would land if both texture axes were flipped.
  EXPECT_FALSE(red(pixels->GetPixel(16, 16)));
  EXPECT_GT(pixels->GetPixel(16, 16).g, 0.9f) << "the skin elsewhere";
  // Six texels left of the patch, so a box that came out too wide shows here.
  EXPECT_FALSE(red(pixels->GetPixel(34, 48)));

  decal->Clear();
  pixels = engine::Graphics::ReadPixels(decal->mainTexture);
  EXPECT_EQ(pixels->GetPixel(48, 48), Color(0, 0, 0, 0));
  // Aimed at the opposite quarter, texels 8..23 on both axes, so paint would have to show at (16,
  // 16) if Clear had left the painter armed.
  decal->AddBloodDecal(Vec3(-0.5f, -0.5f, -0.05f), Vec3(0, 0, -1), 0.25f);
  pixels = engine::Graphics::ReadPixels(decal->mainTexture);
  EXPECT_EQ(pixels->GetPixel(16, 16), Color(0, 0, 0, 0)) << "no paint after Clear";
}

}  // namespace
