#include <gtest/gtest.h>

#include <set>

#include "content/art/Humanoid.h"
#include "content/art/HumanoidMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/TestRuntime.h"

using namespace engine;
using content::Humanoid;
using content::HumanoidBone;

namespace {
Vec3 Skin(const Mesh& mesh, const std::vector<Mat4>& m, size_t i) {
  const BoneWeight& w = mesh.boneWeights()[i];
  Vec4 p(mesh.vertices()[i], 1);
  Vec4 out(0);
  for (int k = 0; k < 4; ++k) out += w.weight[k] * (m[static_cast<size_t>(w.boneIndex[k])] * p);
  return Vec3(out);
}
}  // namespace

TEST(HumanoidMesh, SkinsToTheSkeletonAndGivesEveryPieceItsOwnTextureCell) {
  testing_support::TestRuntime tr;
  content::HumanoidParams params;
  params.height = 2.7f;  // a giant: the mesh scales with the skeleton
  auto* model = Humanoid::BuildSkeleton(nullptr, params);
  auto bones = Humanoid::FindBones(model->transform());
  auto* renderer = content::HumanoidMesh::Attach(*model, bones, params);
  const Mesh& mesh = *renderer->sharedMesh;
  ASSERT_TRUE(renderer->skinned());
  ASSERT_EQ(mesh.bindposes().size(), static_cast<size_t>(content::kHumanoidBoneCount));

  float top = 0;
  for (size_t i = 0; i < mesh.vertices().size(); ++i) {
    const auto& w = mesh.boneWeights()[i];
    EXPECT_NEAR(w.weight.x + w.weight.y + w.weight.z + w.weight.w, 1.0f, 1e-5f);
    Vec4 uv = mesh.uv(0)[i];
    ASSERT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << i;
    top = std::max(top, mesh.vertices()[i].y);
  }
  EXPECT_NEAR(top, 1.8f, 0.08f) << "a person's height in the reference frame";

  // In the bind pose the skin is the mesh placed on the model; a raised arm carries its hand.
  std::vector<Mat4> m;
  renderer->AppendSkinMatrices(m);
  for (size_t i = 0; i < mesh.vertices().size(); i += 37)
    EXPECT_LT(glm::length(Skin(mesh, m, i) - model->transform().TransformPoint(mesh.vertices()[i])), 1e-4f) << i;
  bones[static_cast<size_t>(HumanoidBone::ShoulderR)]->SetLocalRotation(Math::Euler(0, 0, 180));
  m.clear();
  renderer->AppendSkinMatrices(m);
  float highestHand = 0;
  for (size_t i = 0; i < mesh.vertices().size(); ++i)
    if (mesh.boneWeights()[i].boneIndex.x == static_cast<int>(HumanoidBone::WristR))
      highestHand = std::max(highestHand, Skin(mesh, m, i).y);
  EXPECT_GT(highestHand, 1.7f * 1.5f) << "above the head";

  // Every triangle sits inside one cell of the 5 x 5 texture grid and each of the 20 pieces has
  // a cell of its own, so paint on one piece lands nowhere else.
  std::set<std::pair<int, int>> cells;
  const auto& tris = mesh.GetTriangles(0);
  for (size_t t = 0; t < tris.size(); t += 3) {
    std::set<std::pair<int, int>> of;
    for (size_t k = 0; k < 3; ++k) {
      Vec4 uv = mesh.uv(0)[tris[t + k]];
      of.insert({static_cast<int>(uv.x * 5), static_cast<int>(uv.y * 5)});
    }
    ASSERT_EQ(of.size(), 1u) << "triangle " << t / 3 << " straddles cells";
    cells.insert(*of.begin());
  }
  EXPECT_EQ(cells.size(), 20u);
}
