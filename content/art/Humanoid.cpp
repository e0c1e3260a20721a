/*
 * Describes a humanoid as one fixed bone table plus size and colour presets. BuildSkeleton turns
 * the table into a tree of scene objects under a scaled "Model", and FindBones recovers the
 * transforms from such a tree by name through Index. Table position is the shared key: it stands
 * for the bone in parent links, in ModelPosition and in FindBones' result.
 */
#include "content/art/Humanoid.h"

#include "engine/core/SceneObject.h"

namespace content {

using engine::Vec3;

// Fields not set here keep the struct's defaults, such as height and eyes.
HumanoidParams HumanoidParams::LogCreature() {
  HumanoidParams p;
  p.headScale = 0.9f;
  p.handScale = 1.1f;
  p.bodyWidth = 1.45f;
  p.limbThickness = 1.5f;
  p.mass = 90;
  p.skin = engine::Math::ColorFromHex(0x8B5E3C);
  p.shirt = engine::Math::ColorFromHex(0x6F4A2D);
  p.pants = engine::Math::ColorFromHex(0x5C3D24);
  p.shoes = engine::Math::ColorFromHex(0x3E2A19);
  p.belt = engine::Math::ColorFromHex(0xA27B52);
  p.hair = engine::Math::ColorFromHex(0x4F7A3A);  // moss on top
  return p;
}

HumanoidParams HumanoidParams::GiantMonster() {
  HumanoidParams p;
  // BuildSkeleton divides by 1.8, so this gives a scale of 3 and lifts the pelvis from 0.98 to
  // 2.94.
  p.height = 5.4f;
  p.headScale = 1.0f;
  p.handScale = 1.5f;
  p.bodyWidth = 1.3f;
  p.limbThickness = 1.4f;
  p.mass = 2000;
  p.skin = engine::Math::ColorFromHex(0x5E7F4E);
  p.shirt = engine::Math::ColorFromHex(0x4C6A3E);
  p.pants = engine::Math::ColorFromHex(0x3F3A33);
  p.shoes = engine::Math::ColorFromHex(0x2E2A25);
  p.belt = engine::Math::ColorFromHex(0x6B5B3E);
  p.eyes = engine::Math::ColorFromHex(0xF2C94C);
  p.hair = engine::Math::ColorFromHex(0x3D5232);
  return p;
}

HumanoidParams HumanoidParams::PlushMonster() {
  HumanoidParams p;
  p.height = 1.3f;
  p.headScale = 1.5f;
  p.handScale = 1.4f;
  p.bodyWidth = 1.25f;
  p.limbThickness = 1.35f;
  p.mass = 25;
  p.skin = engine::Math::ColorFromHex(0xF4A6C6);
  p.shirt = engine::Math::ColorFromHex(0xB8A4E3);
  p.pants = engine::Math::ColorFromHex(0xB8A4E3);
  p.shoes = engine::Math::ColorFromHex(0xF4A6C6);
  p.belt = engine::Math::ColorFromHex(0xFFF1A8);
  p.eyes = engine::Math::ColorFromHex(0x1C1C22);
  p.hair = engine::Math::ColorFromHex(0xF4A6C6);
  return p;
}

// Offsets are relative to the parent, with left at +z. A parent must come before its children,
// since BuildSkeleton looks it up among the bones already made, and the order must match
// HumanoidBone, whose values index the table.
const std::array<HumanoidBoneInfo, kHumanoidBoneCount>& Humanoid::Bones() {
  // Chest, shoulders and neck over a pelvis at 0.98 m; arms hang to the wrists at 0.91 m,
  // legs reach the ankles at 0.08 m.
  static const std::array<HumanoidBoneInfo, kHumanoidBoneCount> bones = {{
      {"Root_M", -1, {0, kRootHeight, 0}},
      {"Spine2_M", 0, {0, 0.30f, 0}},
      {"Head_M", 1, {0, 0.24f, 0}},
      {"Shoulder_L", 1, {0, 0.17f, 0.19f}},
      {"Elbow_L", 3, {0, -0.28f, 0}},
      {"Wrist_L", 4, {0, -0.26f, 0}},
      {"Shoulder_R", 1, {0, 0.17f, -0.19f}},
      {"Elbow_R", 6, {0, -0.28f, 0}},
      {"Wrist_R", 7, {0, -0.26f, 0}},
      {"Hip_L", 0, {0, -0.06f, 0.10f}},
      {"Knee_L", 9, {0, -0.42f, 0}},
      {"Ankle_L", 10, {0, -0.42f, 0}},
      {"Hip_R", 0, {0, -0.06f, -0.10f}},
      {"Knee_R", 12, {0, -0.42f, 0}},
      {"Ankle_R", 13, {0, -0.42f, 0}},
  }};
  return bones;
}

int Humanoid::Index(const std::string& name) {
  for (int i = 0; i < kHumanoidBoneCount; ++i)
    if (name == Bones()[static_cast<size_t>(i)].name) return i;
  return -1;
}

Vec3 Humanoid::ModelPosition(HumanoidBone b) {
  Vec3 p(0);
  // Offsets simply add up because the table holds no rotations. Wrist_L gives z 0.19 and y 0.98 +
  // 0.30 + 0.17 - 0.28 - 0.26 = 0.91, before any height scale.
  for (int i = static_cast<int>(b); i >= 0; i = Bones()[static_cast<size_t>(i)].parent) p += Bones()[static_cast<size_t>(i)].offset;
  return p;
}

engine::SceneObject* Humanoid::BuildSkeleton(engine::Transform* parent, const HumanoidParams& params) {
  auto* model = engine::SceneObject::Create("Model", parent);
  float s = params.height / 1.8f;
  // Only the model is scaled; the bones keep the table's offsets at every height.
  model->transform().SetLocalScale(Vec3(s));
  std::array<engine::Transform*, kHumanoidBoneCount> made{};
  for (int i = 0; i < kHumanoidBoneCount; ++i) {
    auto& info = Bones()[static_cast<size_t>(i)];
    engine::Transform* p = info.parent < 0 ? &model->transform() : made[static_cast<size_t>(info.parent)];
    auto* bone = engine::SceneObject::Create(info.name, p);
    bone->transform().SetLocalPosition(info.offset);
    made[static_cast<size_t>(i)] = &bone->transform();
  }
  return model;
}

std::array<engine::Transform*, kHumanoidBoneCount> Humanoid::FindBones(engine::Transform& model) {
  std::array<engine::Transform*, kHumanoidBoneCount> out{};
  // Depth-first over the subtree; the first bone of each name wins.
  std::vector<engine::Transform*> stack{&model};
  while (!stack.empty()) {
    engine::Transform* t = stack.back();
    stack.pop_back();
    int i = Index(t->gameObject()->name);
    // A slot is filled once, and a bone the subtree lacks stays null, so callers must check.
    if (i >= 0 && !out[static_cast<size_t>(i)]) out[static_cast<size_t>(i)] = t;
    // Pushed in reverse so that the first child is popped first, which makes the search follow the
    // hierarchy's own order.
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
  return out;
}

}  // namespace content
