#include "content/art/Humanoid.h"

#include "engine/core/SceneObject.h"

namespace content {

using engine::Vec3;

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
  for (int i = static_cast<int>(b); i >= 0; i = Bones()[static_cast<size_t>(i)].parent) p += Bones()[static_cast<size_t>(i)].offset;
  return p;
}

engine::SceneObject* Humanoid::BuildSkeleton(engine::Transform* parent, const HumanoidParams& params) {
  auto* model = engine::SceneObject::Create("Model", parent);
  float s = params.height / 1.8f;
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
    if (i >= 0 && !out[static_cast<size_t>(i)]) out[static_cast<size_t>(i)] = t;
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
  return out;
}

}  // namespace content
