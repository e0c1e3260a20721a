#pragma once
// The humanoid as a physical character: the animated skeleton (the target) and a ragdoll of
// capsules and boxes with joint limits that a Puppet pulls towards it, with a PuppetBalance.
// Parts carry the bone names, the tag "Bodypart" and layer 7; parts that touch through a joint
// or across one do not collide with each other.
#include <array>

#include "content/art/Humanoid.h"

namespace engine {
class Animator;
class BoxCollider;
class ConfigurableJoint;
class Puppet;
class PuppetBalance;
class RigidBody;
class SkinnedMeshRenderer;
}  // namespace engine

namespace content {

struct HumanoidRig {
  engine::SceneObject* root = nullptr;       // holds both halves
  engine::SceneObject* character = nullptr;  // the target root: moves the animated pose
  engine::SceneObject* model = nullptr;      // the skeleton, with the Animator
  engine::Animator* animator = nullptr;
  engine::SkinnedMeshRenderer* renderer = nullptr;  // on "Body", under the character
  engine::SceneObject* ragdoll = nullptr;    // the bodies' holder, with Puppet and PuppetBalance
  engine::Puppet* puppet = nullptr;
  engine::PuppetBalance* balance = nullptr;
  std::array<engine::RigidBody*, kHumanoidBoneCount> bodies{};
  std::array<engine::ConfigurableJoint*, kHumanoidBoneCount> joints{};
};

class HumanoidRagdoll {
 public:
  static constexpr int kBodypartLayer = 7;

  // Skeleton, animator (the humanoid clips), ragdoll, puppet, balance and the skinned mesh
  // (following the ragdoll) under `parent`, the feet at `position`. `withMuscles` false leaves out the puppet: bare jointed ragdoll.
  static HumanoidRig Build(engine::Transform* parent, const engine::Vec3& position,
                           const HumanoidParams& params = {}, bool withMuscles = true);
  // The animated character alone (no ragdoll): skeleton, animator and mesh.
  static HumanoidRig BuildAnimated(engine::Transform* parent, const engine::Vec3& position,
                                   const HumanoidParams& params = {});
  // Ragdoll bodies for the bones of an existing skeleton, under `holder` (scaled like it).
  static std::array<engine::RigidBody*, kHumanoidBoneCount> BuildBodies(
      engine::Transform& holder, const std::array<engine::Transform*, kHumanoidBoneCount>& bones,
      const HumanoidParams& params, std::array<engine::ConfigurableJoint*, kHumanoidBoneCount>* joints);
  // The character's own collider, named "BoundingBox", as a child of `parent`; it does not
  // collide with the given parts.
  static engine::BoxCollider* AddBoundingBox(engine::Transform& parent, const HumanoidParams& params,
                                             const std::array<engine::RigidBody*, kHumanoidBoneCount>& parts);
};

}  // namespace content
