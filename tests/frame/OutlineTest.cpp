/*
 * Checks outlines drawn by two extra materials, a mask and a fill, and the smoothed normals baked
 * into a mesh copy for them. An enabled outline component appends its own instances of both
 * materials to the renderer's list and takes them off when disabled. SmoothMeshManager makes the
 * baked copy and hands out the same one for each later request with the same source. Plain meshes
 * carry the smoothed normals in UV channel 3, skinned ones in the tangents. The outline materials
 * must be registered before a component is added, which the fixture does in SetUp.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/prefabs/OutlineMaterials.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "frame/MeshOutline.h"
#include "frame/SkinnedMeshOutline.h"
#include "frame/SmoothMeshManager.h"
#include "support/TestRuntime.h"

using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::SceneObject;
using engine::Vec3;
using engine::Vec4;
using testing_support::TestRuntime;
using TovOutline::MeshOutline;
using TovOutline::Outline;
using Mode = TovOutline::Outline::Mode;

namespace {

using MaterialList = std::vector<std::shared_ptr<Material>>;

// A unit cube with hard edges: four vertices per face, each with its face's normal.
std::shared_ptr<Mesh> HardCube() {
  std::vector<Vec3> v, n;
  std::vector<uint32_t> tri;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float s : {1.0f, -1.0f}) {
      // The other two axes follow in cyclic order: for a = 0 the normal runs along x, u is y and w
      // is z.
      Vec3 normal = axes[a] * s, u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
      auto base = static_cast<uint32_t>(v.size());
      for (Vec3 c : {-u - w, u - w, u + w, -u + w}) {
        // Normal and corner offset are each one unit along their axes, so halving puts every
        // coordinate at 0.5 or -0.5.
        v.push_back((normal + c) * 0.5f);
        n.push_back(normal);
      }
      // Two triangles per face, so the six faces give 24 vertices and 36 indices, numbers the
      // tests below rely on.
      for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) tri.push_back(base + i);
    }
  auto mesh = Mesh::Create("HardCube");
  mesh->SetVertices(v);
  mesh->SetNormals(n);
  mesh->SetTriangles(tri);
  return mesh;
}

struct Outlines : testing::Test {
  // Declared before the materials, so the runtime exists when they are created and is destroyed
  // after them.
  TestRuntime t;
  MaterialList own{Material::Create("Lit"), Material::Create("Lit")};

  void SetUp() override { content::RegisterOutlineMaterials(); }

  // The default argument is evaluated on each call, so every model gets a cube of its own and
  // shares no baked mesh by accident.
  MeshRenderer* Model(std::shared_ptr<Mesh> mesh = HardCube()) {
    auto* r = SceneObject::Create("Model")->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterials(own);
    return r;
  }
};

TEST_F(Outlines, EnablingAddsOneMaskAndOneFillAndDisablingTakesThemOff) {
  MeshRenderer* r = Model();
  auto* outline = r->gameObject()->AddComponent<MeshOutline>();
  ASSERT_TRUE(outline->outlineMaskMaterial && outline->outlineFillMaterial);
  EXPECT_EQ(outline->outlineMaskMaterial->name, "OutlineMask (Instance)");
  EXPECT_EQ(outline->outlineFillMaterial->name, "OutlineFill (Instance)");
  // The order matters: the model's own materials keep their places, then come the mask and the
  // fill.
  const MaterialList on{own[0], own[1], outline->outlineMaskMaterial, outline->outlineFillMaterial};
  EXPECT_EQ(r->sharedMaterials(), on);
  outline->SetEnabled(false);
  EXPECT_EQ(r->sharedMaterials(), own);
  outline->SetEnabled(true);
  EXPECT_EQ(r->sharedMaterials(), on);

  // A stale copy left by another component is replaced rather than doubled.
  outline->SetEnabled(false);
  auto stale = Material::Create("Outline/Mask");
  stale->name = Outline::OutlineMaskName;
  // The stale material is a different object that shares just the name, and it sits in the middle
  // of the list. It has to be found by name, since comparing pointers would miss it.
  r->SetSharedMaterials({own[0], stale, own[1]});
  outline->SetEnabled(true);
  EXPECT_EQ(r->sharedMaterials(), on);
}

TEST_F(Outlines, ModeSetsDepthTestsAndSilhouetteOnlyHasNoWidth) {
  auto* outline = Model()->gameObject()->AddComponent<MeshOutline>();
  outline->outlineWidth = 0.05f;
  struct Case {
    Mode mode;
    int mask, fill;
    float width;
  };
  // OutlineAll comes again at the end because SilhouetteOnly writes a width of 0 into the
  // material. The component's own outlineWidth must survive that and be written back.
  const Case cases[] = {
      {Mode::OutlineAll, 8, 8, 0.05f},          {Mode::OutlineVisible, 8, 4, 0.05f},
      {Mode::OutlineHidden, 8, 5, 0.05f},       {Mode::OutlineAndSilhouette, 4, 8, 0.05f},
      {Mode::SilhouetteOnly, 4, 5, 0.0f},       {Mode::OutlineAll, 8, 8, 0.05f},
  };
  for (const Case& c : cases) {
    outline->SetOutlineMode(c.mode);
    EXPECT_EQ(outline->outlineMaskMaterial->GetInt("_ZTest"), c.mask) << int(c.mode);
    EXPECT_EQ(outline->outlineFillMaterial->GetInt("_ZTest"), c.fill) << int(c.mode);
    EXPECT_FLOAT_EQ(outline->outlineFillMaterial->GetFloat("_OutlineWidth"), c.width) << int(c.mode);
  }
  outline->SetOutlineColor({1, 0, 0, 1});
  EXPECT_EQ(outline->outlineFillMaterial->GetColor("_OutlineColor"), engine::Color(1, 0, 0, 1));
  // The last mode set _ZTest to 8 on the fill, and the render state reads it as Always, so the
  // property does reach the depth test.
  EXPECT_EQ(outline->outlineFillMaterial->renderState().zTest, engine::CompareFunction::Always);
}

TEST(OutlineWithoutContent, MissingMaterialsAreNeitherAddedNorRemoved) {
  TestRuntime t;
  engine::LogCapture log;
  auto* r = SceneObject::Create("Model")->AddComponent<MeshRenderer>();
  r->mesh = HardCube();
  auto foreign = Material::Create("Lit");
  // A foreign material with the fill's name would be taken off by a cleanup that goes by name
  // alone. With no materials of its own, the outline must leave the list untouched both when
  // enabled and when disabled.
  foreign->name = Outline::OutlineFillName;
  const MaterialList own{Material::Create("Lit"), foreign};
  r->SetSharedMaterials(own);
  auto* outline = r->gameObject()->AddComponent<MeshOutline>();
  EXPECT_FALSE(outline->outlineMaskMaterial);
  EXPECT_EQ(r->sharedMaterials(), own);
  outline->SetOutlineWidth(1);  // nothing to write into
  outline->SetEnabled(false);
  EXPECT_EQ(r->sharedMaterials(), own);

  // With no renderer on the object, the component logs an error and keeps an empty list.
  auto* bare = SceneObject::Create("Bare")->AddComponent<MeshOutline>();
  EXPECT_TRUE(bare->renderers.empty());
  EXPECT_TRUE(log.Contains("Renderers not detect", engine::LogLevel::Error));
}

TEST_F(Outlines, BakeSmoothsEachCornerAndKeepsEveryOtherAttribute) {
  auto source = HardCube();
  // One entry for each of the 24 vertices, with values unlike the defaults, so a lost or
  // overwritten attribute shows.
  std::vector<engine::Color> colors(24, engine::Color(0.5f));
  std::vector<Vec4> uv1(24, Vec4(0.25f, 0.75f, 0, 0)), tangents(24, Vec4(1, 0, 0, -1)), uv3(24, Vec4(7));
  source->SetColors(colors);
  source->SetUVs(1, uv1);
  source->SetTangents(tangents);
  source->SetBoneWeights(std::vector<engine::BoneWeight>(24));
  source->SetBindposes({engine::Mat4(1), engine::Mat4(2)});

  auto baked = SmoothMeshManager::CreateOrGetAsNormalMesh(source);
  // The bake works on a copy, so other users of the source mesh keep it unchanged.
  ASSERT_NE(baked, source);
  ASSERT_EQ(baked->vertexCount(), 24);
  // The three vertices at a corner must share one direction. At (0.5, 0.5, -0.5) the face normals
  // add up to (1, 1, -1), which normalizes to about (0.577, 0.577, -0.577).
  for (int i = 0; i < 24; ++i) {
    Vec3 p = baked->vertices()[i];
    Vec3 expected = glm::normalize(glm::sign(p));  // the sum of the corner's three face normals
    EXPECT_NEAR(glm::length(Vec3(baked->uv(3)[i]) - expected), 0, 1e-5f) << i;
  }
  EXPECT_EQ(baked->normals(), source->normals());
  EXPECT_EQ(baked->colors(), colors);
  EXPECT_EQ(baked->uv(1), uv1);
  EXPECT_EQ(baked->tangents(), tangents);
  EXPECT_EQ(baked->bindposes(), source->bindposes());
  EXPECT_EQ(baked->boneWeights().size(), 24u);
  EXPECT_EQ(baked->GetTriangles(0), source->GetTriangles(0));
  // A mesh with one submesh gets no extra one, unlike the mesh with two in the next test.
  EXPECT_EQ(baked->subMeshCount(), 1);

  // The skinned bake writes the tangents and leaves UV channel 3 alone.
  auto skinSource = HardCube();
  // Sevens can't be mistaken for a unit normal, so a bake into the wrong channel would stand out.
  skinSource->SetUVs(3, uv3);
  auto skin = SmoothMeshManager::CreateOrGetAsSkinnedMesh(skinSource);
  EXPECT_EQ(skin->uv(3), uv3);
  for (int i = 0; i < 24; ++i) {
    Vec4 tan = skin->tangents()[i];
    EXPECT_NEAR(glm::length(Vec3(tan) - glm::normalize(glm::sign(skin->vertices()[i]))), 0, 1e-5f);
    EXPECT_EQ(tan.w, 1.0f);
  }
}

TEST_F(Outlines, SeveralSubmeshesGetOneMoreWithEveryTriangle) {
  auto source = HardCube();
  std::vector<uint32_t> all = source->GetTriangles(0);
  // 18 of the 36 indices are three whole faces, so the cut falls between triangles.
  std::vector<uint32_t> first(all.begin(), all.begin() + 18), second(all.begin() + 18, all.end());
  source->SetSubMeshCount(2);
  source->SetTriangles(first, 0);
  source->SetTriangles(second, 1);
  auto baked = SmoothMeshManager::CreateOrGetAsNormalMesh(source);
  // The two original submeshes stay as they were, and the third joins their triangles in order.
  ASSERT_EQ(baked->subMeshCount(), 3);
  EXPECT_EQ(baked->GetTriangles(0), first);
  EXPECT_EQ(baked->GetTriangles(1), second);
  EXPECT_EQ(baked->GetTriangles(2), all);
}

TEST_F(Outlines, CopiesOfOneTemplateShareOneBakedMesh) {
  auto source = HardCube();
  engine::Prefab prefab("Crate", [&](engine::Transform* parent) {
    auto* o = SceneObject::Create("Crate", parent);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = source;
    // Disabled inside the template, so the copies below show that the mesh is baked even when no
    // outline is drawn.
    o->AddComponent<MeshOutline>()->SetEnabled(false);
    return o;
  });
  auto* a = engine::Instantiate(prefab)->GetComponent<MeshRenderer>();
  auto* b = engine::Instantiate(prefab)->GetComponent<MeshRenderer>();
  t.Frames(1);
  ASSERT_NE(a->mesh, source);
  EXPECT_EQ(a->mesh, b->mesh);
  // Asking the manager with the source returns the copy the renderers already hold, so the result
  // is kept per source mesh.
  EXPECT_EQ(SmoothMeshManager::CreateOrGetAsNormalMesh(source), a->mesh);
  EXPECT_EQ(a->sharedMaterials().size(), 0u) << "a disabled outline adds nothing";

  // A new mesh gets its own bake even if it lands where a freed one was.
  std::weak_ptr<Mesh> old = source;
  // The prefab's lambda refers to this variable, so the prefab must not be instantiated after the
  // reset.
  source.reset();
  a->mesh.reset();
  b->mesh.reset();
  auto fresh = Mesh::Create("Fresh");
  fresh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  fresh->SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  fresh->SetTriangles({0, 1, 2});
  // Three vertices prove a bake of the new mesh; a leftover result for the cube would have 24.
  EXPECT_EQ(SmoothMeshManager::CreateOrGetAsNormalMesh(fresh)->vertexCount(), 3);
}

TEST_F(Outlines, SkinnedOutlineBakesIntoTangentsAndUsesTheSkinnedFill) {
  auto* o = SceneObject::Create("Body");
  // Kept inactive while it is put together, so the outline first becomes active with its skinned
  // mesh already in place.
  o->SetActive(false);
  auto* skin = o->AddComponent<engine::SkinnedMeshRenderer>();
  auto source = HardCube();
  skin->sharedMesh = source;
  auto* outline = o->AddComponent<TovOutline::SkinnedMeshOutline>();
  o->SetActive(true);
  t.Frames(1);
  ASSERT_NE(skin->sharedMesh, source);
  EXPECT_EQ(skin->sharedMesh->tangents().size(), 24u);
  EXPECT_EQ(skin->sharedMesh, SmoothMeshManager::CreateOrGetAsSkinnedMesh(source));
  EXPECT_EQ(outline->outlineFillMaterial->shaderKey(), "Outline/Fill");
  // The renderer had no materials of its own, so these two are the mask and the fill.
  EXPECT_EQ(skin->sharedMaterials().size(), 2u);
}

}  // namespace
