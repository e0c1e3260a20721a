#include "content/art/HumanoidMesh.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace content {

using namespace engine;
using B = HumanoidBone;

namespace {

constexpr int kCells = 5;  // the texture is a 5 x 5 grid of cells, one per piece

struct Assembly {
  std::vector<Vec3> v, n;
  std::vector<Vec4> t;
  std::vector<Vec2> uv;
  std::vector<Color> c;
  std::vector<BoneWeight> w;
  std::vector<uint32_t> idx;
  int cell = 0;

  // Adds `piece` moved to `at` (and turned by `turn`), coloured, weighted to `bone`; limbs
  // blend with their parent near the joint at the bone's origin.
  void Add(const Mesh& piece, B bone, const Vec3& at, const Color& colour, bool blend, const Quat& turn = Quat(1, 0, 0, 0)) {
    auto base = static_cast<uint32_t>(v.size());
    int b = static_cast<int>(bone);
    int parent = Humanoid::Bones()[static_cast<size_t>(b)].parent;
    Vec3 joint = Humanoid::ModelPosition(bone);
    Vec2 origin(static_cast<float>(cell % kCells) / kCells, static_cast<float>(cell / kCells) / kCells);
    ++cell;
    const auto& pv = piece.vertices();
    const auto& pn = piece.normals();
    const auto& puv = piece.uv(0);
    for (size_t i = 0; i < pv.size(); ++i) {
      Vec3 p = at + turn * pv[i];
      v.push_back(p);
      n.push_back(turn * pn[i]);
      // A margin inside each cell keeps bilinear filtering from bleeding across pieces.
      Vec2 u(puv[i].x, puv[i].y);
      uv.push_back(origin + (Vec2(0.04f) + u * 0.92f) / static_cast<float>(kCells));
      c.push_back(colour);
      BoneWeight bw;
      bw.boneIndex = glm::ivec4(b, std::max(parent, 0), 0, 0);
      float own = 1;
      if (blend && parent >= 0) own = Math::Clamp01(0.5f + 0.5f * (joint.y - p.y) / 0.07f);
      bw.weight = Vec4(own, 1 - own, 0, 0);
      w.push_back(bw);
    }
    for (uint32_t i : piece.GetTriangles(0)) idx.push_back(base + i);
  }
};

Vec3 At(B b, const Vec3& offset) { return Humanoid::ModelPosition(b) + offset; }

}  // namespace

std::shared_ptr<Mesh> HumanoidMesh::Build(const HumanoidParams& p) {
  Assembly a;
  float w = p.bodyWidth, t = p.limbThickness, h = p.headScale, hand = p.handScale;
  // Torso: pelvis in trousers, a belt, the shirt.
  a.Add(*MeshBuilder::Box({0.24f, 0.22f, 0.32f * w}), B::Root, At(B::Root, {0, -0.02f, 0}), p.pants, false);
  a.Add(*MeshBuilder::Box({0.25f, 0.05f, 0.33f * w}), B::Root, At(B::Root, {0, 0.09f, 0}), p.belt, false);
  a.Add(*MeshBuilder::Box({0.24f, 0.42f, 0.34f * w}), B::Spine, At(B::Spine, {0, 0.03f, 0}), p.shirt, false);
  // Neck and a slightly large head with two eyes on the face (+x).
  a.Add(*MeshBuilder::Cylinder(0.055f, 0.1f, 8), B::Head, At(B::Head, {0, 0.02f, 0}), p.skin, false);
  a.Add(*MeshBuilder::Sphere(0.13f * h, 12, 8), B::Head, At(B::Head, {0.01f, 0.14f * h, 0}), p.skin, false);
  for (float z : {0.045f, -0.045f})
    a.Add(*MeshBuilder::Sphere(0.02f * h, 6, 4), B::Head, At(B::Head, {0.125f * h, 0.16f * h, z * h}), p.eyes, false);
  // A cap of hair over the back and top of the head.
  a.Add(*MeshBuilder::Sphere(0.135f * h, 12, 8), B::Head, At(B::Head, {-0.015f, 0.165f * h, 0}), p.hair, false);
  // Arms: sleeves, bare forearms, big hands.
  for (auto [s, e, wr] : {std::tuple{B::ShoulderL, B::ElbowL, B::WristL}, std::tuple{B::ShoulderR, B::ElbowR, B::WristR}}) {
    a.Add(*MeshBuilder::Capsule(0.058f * t, 0.33f, 8, 2), s, At(s, {0, -0.14f, 0}), p.shirt, true);
    a.Add(*MeshBuilder::Capsule(0.048f * t, 0.29f, 8, 2), e, At(e, {0, -0.13f, 0}), p.skin, true);
    a.Add(*MeshBuilder::Sphere(0.06f * hand, 8, 6), wr, At(wr, {0, -0.06f * hand, 0}), p.skin, true);
  }
  // Legs: trousers and shoes.
  for (auto [hip, knee, ankle] : {std::tuple{B::HipL, B::KneeL, B::AnkleL}, std::tuple{B::HipR, B::KneeR, B::AnkleR}}) {
    a.Add(*MeshBuilder::Capsule(0.082f * t, 0.47f, 8, 2), hip, At(hip, {0, -0.2f, 0}), p.pants, true);
    a.Add(*MeshBuilder::Capsule(0.064f * t, 0.45f, 8, 2), knee, At(knee, {0, -0.21f, 0}), p.pants, true);
    a.Add(*MeshBuilder::Box({0.25f, 0.09f, 0.11f * t}), ankle, At(ankle, {0.045f, -0.035f, 0}), p.shoes, false);
  }

  auto mesh = Mesh::Create("Humanoid");
  mesh->SetVertices(std::move(a.v));
  mesh->SetNormals(std::move(a.n));
  mesh->SetUVs(0, a.uv);
  mesh->SetColors(std::move(a.c));
  mesh->SetBoneWeights(std::move(a.w));
  mesh->SetTriangles(std::move(a.idx), 0);
  std::vector<Mat4> bind;
  for (int i = 0; i < kHumanoidBoneCount; ++i)
    bind.push_back(glm::translate(Mat4(1), -Humanoid::ModelPosition(static_cast<B>(i))));
  mesh->SetBindposes(std::move(bind));
  // Skinning moves the outline's extrusion normals too: they ride in the tangents.
  MeshBuilder::BakeSmoothNormals(*mesh, true);
  return mesh;
}

std::shared_ptr<Material> HumanoidMesh::BuildMaterial() {
  auto m = Material::Create("Lit");
  m->name = "Humanoid";
  std::vector<uint8_t> white(128 * 128 * 4, 255);
  auto tex = Texture2D::Create(128, 128, white.data());
  tex->name = "HumanoidSkin";
  m->SetMainTexture(tex);
  return m;
}

SkinnedMeshRenderer* HumanoidMesh::Attach(SceneObject& owner, const std::array<Transform*, kHumanoidBoneCount>& bones,
                                          const HumanoidParams& params) {
  auto* r = owner.AddComponent<SkinnedMeshRenderer>();
  r->sharedMesh = Build(params);
  r->SetBones(std::vector<Transform*>(bones.begin(), bones.end()));
  r->rootBone = bones[0];
  // Round the pelvis (in its scaled space), wide enough for any pose: lying, arms out.
  r->SetLocalBounds(Bounds(Vec3(0), Vec3(4.0f)));
  r->SetSharedMaterial(BuildMaterial());
  return r;
}

}  // namespace content
