/*
 * Pins down how Material behaves on its own and in a MeshRenderer slot. The first test needs a
 * running TestRuntime because it adds components to scene objects, while the others build a
 * Material directly and read it back. Values flow from the setters by property name or id, over
 * the shader's defaults, into the getters and into the derived render state. Writes to a
 * renderer's own instance must not reach the material it was copied from.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

TEST(Material, InstancePerRendererLeavesTheSharedOneAlone) {
  testing_support::TestRuntime t;
  auto shared = Material::Create("Lit");
  shared->SetColor(Color(1, 0, 0, 1));
  auto* a = SceneObject::Create("A")->AddComponent<MeshRenderer>();
  auto* b = SceneObject::Create("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);

  // The first material() call swaps a copy into a's slot, so later writes through own stay off
  // shared and off b, which still holds shared.
  auto own = a->material();
  ASSERT_NE(own, shared);
  EXPECT_EQ(a->material(), own) << "the instance is made once";
  EXPECT_EQ(a->sharedMaterial(), own) << "after instancing, the renderer's slot holds the instance";
  EXPECT_EQ(b->sharedMaterial(), shared);
  EXPECT_EQ(own->color(), Color(1, 0, 0, 1)) << "the instance starts as a copy";

  own->SetColor(Color(0, 1, 0, 1));
  own->EnableKeyword("GLOW");
  EXPECT_EQ(shared->color(), Color(1, 0, 0, 1));
  EXPECT_FALSE(shared->IsKeywordEnabled("GLOW"));

  // A new shared material replaces the instance.
  a->SetSharedMaterial(shared);
  EXPECT_EQ(a->sharedMaterial(), shared);
}

TEST(Material, PropertiesByNameAndIdAreTheSame) {
  int id = Shader::PropertyToID("_OutlineWidth");
  EXPECT_EQ(id, Shader::PropertyToID("_OutlineWidth"));
  EXPECT_NE(id, Shader::PropertyToID("_OutlineColor"));
  Material m("Outline/Fill");
  // Read before SetFloat on purpose: once 0.1 is stored, the default of 0.03 can no longer be seen
  // through this material.
  EXPECT_FLOAT_EQ(m.GetFloat(id), 0.03f) << "unset properties read the shader's default";
  m.SetFloat("_OutlineWidth", 0.1f);
  EXPECT_FLOAT_EQ(m.GetFloat(id), 0.1f);
  EXPECT_TRUE(m.HasProperty(id));
  m.SetMatrix("_DecalView", Mat4(2));
  EXPECT_EQ(m.GetMatrix("_DecalView"), Mat4(2));
  auto copy = m.Clone();
  EXPECT_FLOAT_EQ(copy->GetFloat(id), 0.1f);
  EXPECT_EQ(copy->shaderKey(), "Outline/Fill");
}

TEST(Material, RenderStateFollowsDeclaredProperties) {
  struct Case {
    float zTest;
    CompareFunction expected;
  };
  // Three numbers map to their own compare function, and 42, which names none, falls back to
  // LessEqual instead of being cast blindly.
  for (Case c : {Case{4, CompareFunction::LessEqual}, Case{5, CompareFunction::Greater},
                 Case{8, CompareFunction::Always}, Case{42, CompareFunction::LessEqual}}) {
    Material m("Outline/Fill");
    m.SetFloat("_ZTest", c.zTest);
    EXPECT_EQ(m.renderState().zTest, c.expected) << "_ZTest " << c.zTest;
  }
  Material mask("Outline/Mask");
  EXPECT_EQ(mask.renderState().colorMask, 0);
  EXPECT_EQ(mask.renderState().stencilPass, StencilOp::Replace);
  mask.SetInt("_Cull", 0);
  mask.SetInt("_StencilRef", 3);
  EXPECT_EQ(mask.renderState().cull, CullMode::Off);
  EXPECT_EQ(mask.renderState().stencilRef, 3);

  Material lit("Lit");
  EXPECT_EQ(lit.renderQueue(), RenderQueue::Geometry);
  lit.SetRenderQueue(3100);
  EXPECT_EQ(lit.renderQueue(), 3100);
}

TEST(Material, UnknownShaderIsReportedAndDrawsUnlit) {
  LogCapture log;
  // The constructor itself logs the error, so the capture has to exist before the material does.
  Material m("Nonexistent/Shader");
  EXPECT_TRUE(log.Contains("Nonexistent/Shader", LogLevel::Error));
  EXPECT_EQ(m.shader().key, "Unlit");
}

}  // namespace
