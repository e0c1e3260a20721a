#pragma once
// The procedural humanoid every character family is built from: a 15-bone skeleton with the
// bone names the game relies on, and the proportions and colours that tell the families apart.
// Bones sit in a 1.8 m reference frame; `height` scales the whole model uniformly, so clips fit
// every size. The character faces +x; its left side is +z.
#include <array>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace content {

enum class HumanoidBone {
  Root, Spine, Head,
  ShoulderL, ElbowL, WristL,
  ShoulderR, ElbowR, WristR,
  HipL, KneeL, AnkleL,
  HipR, KneeR, AnkleR,
};
inline constexpr int kHumanoidBoneCount = 15;

struct HumanoidParams {
  float height = 1.8f;        // metres, the whole model scales with it
  float headScale = 1.15f;    // toy proportions: a slightly large head...
  float handScale = 1.25f;    // ...and hands
  float bodyWidth = 1.0f;     // torso and pelvis width
  float limbThickness = 1.0f;
  float mass = 70.0f;         // kg, spread over the ragdoll parts
  engine::Color skin = engine::Math::ColorFromHex(0xE0AC8A);
  engine::Color shirt = engine::Math::ColorFromHex(0x3A6EA5);
  engine::Color pants = engine::Math::ColorFromHex(0x3B3B48);
  engine::Color shoes = engine::Math::ColorFromHex(0x2A211C);
  engine::Color belt = engine::Math::ColorFromHex(0x5A3B22);
  engine::Color eyes = engine::Math::ColorFromHex(0x1C1C22);
  engine::Color hair = engine::Math::ColorFromHex(0x4A3426);

  // Starting points for the character families; templates adjust colours and size further.
  static HumanoidParams Human() { return {}; }
  // A walking log: a wide, thick trunk of a body in bark colours, a small head, stubby limbs.
  static HumanoidParams LogCreature();
  // A giant monster: three times a person, heavy, big hands, rough green hide.
  static HumanoidParams GiantMonster();
  // A plush monster: small and soft, a big head, pastel fur.
  static HumanoidParams PlushMonster();
};

struct HumanoidBoneInfo {
  const char* name;
  int parent;            // -1 for the root
  engine::Vec3 offset;   // local position in the parent, reference frame
};

class Humanoid {
 public:
  static const std::array<HumanoidBoneInfo, kHumanoidBoneCount>& Bones();
  static const char* Name(HumanoidBone b) { return Bones()[static_cast<size_t>(b)].name; }
  static int Index(const std::string& name);  // -1 if not a humanoid bone
  // Bind-pose position of a bone in the model's reference frame.
  static engine::Vec3 ModelPosition(HumanoidBone b);
  // Height of Root_M above the feet in the reference frame.
  static constexpr float kRootHeight = 0.98f;

  // A "Model" object under `parent` holding the skeleton (Root_M and below), scaled to the
  // height. Returns the model object.
  static engine::SceneObject* BuildSkeleton(engine::Transform* parent, const HumanoidParams& params = {});
  // The bones of a built skeleton below `model`, by enum index (null where one is missing).
  static std::array<engine::Transform*, kHumanoidBoneCount> FindBones(engine::Transform& model);
};

}  // namespace content
