#pragma once
// Drives a ragdoll towards the pose of an animated skeleton. Each muscle's body is pulled
// towards its bone's animated position (the pin, scaled by the pin weight) and its joint is
// driven towards the bone's animated rotation (the muscle, scaled by the muscle strength).
// States: alive, dead (pins and muscles fade out, the body goes limp) and frozen (bodies
// asleep and out of the world's contacts until woken). Modes: active (physics) and kinematic
// (bodies follow the animated pose exactly). Behaviours (PuppetBehaviour) steer it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ragdoll/Muscle.h"

namespace engine {

class Collision;
class PuppetBehaviour;

enum class PuppetState { Alive = 0, Dead = 1, Frozen = 2 };
enum class PuppetMode { Active = 0, Kinematic = 1 };
// Sever: the part drops off; Explode: it is also thrown loose.
enum class MuscleDisconnectMode { Sever, Explode };

class Puppet : public Component {
 public:
  // --- Set-up ----------------------------------------------------------------------------------
  // Muscles are added parents first. `joint` (on `body`, connected to the parent muscle's
  // body) is null for the root muscle. The body's present pose relative to the bone is kept.
  int AddMuscle(RigidBody* body, ConfigurableJoint* joint, Transform* target, int parentMuscle);
  // The animated character's root: moving it moves the whole target pose.
  Ref<Transform> targetRoot;

  const std::vector<Muscle>& muscles() const { return muscles_; }
  Muscle& muscle(int index) { return muscles_.at(static_cast<size_t>(index)); }
  int muscleCount() const { return static_cast<int>(muscles_.size()); }
  int FindMuscle(const RigidBody* body) const;
  int FindMuscle(const std::string& boneName) const;
  bool IsConnected(int index) const;

  // --- Settings --------------------------------------------------------------------------------
  PuppetState state() const { return state_; }
  void SetState(PuppetState state);
  PuppetMode mode() const { return mode_; }
  void SetMode(PuppetMode mode);
  float pinWeight = 1.0f;     // 0..1
  float muscleWeight = 1.0f;  // 0..1
  // Pin stiffness as a natural frequency (rad/s), critically damped; muscle drive spring and
  // damper per kilogram of the body they turn.
  float pinFrequency = 18.0f;
  float muscleSpring = 600.0f;
  float muscleDamper = 12.0f;
  float deadFadeTime = 0.2f;
  // Joint damper per kilogram that a dead puppet's limbs keep.
  float limpDamper = 2.0f;
  float explodeSpeed = 4.0f;

  // Set by behaviours each step: further scales on pins and muscles, and whether the target
  // pose should follow the ragdoll (knocked down) instead of the animation.
  float pinMultiplier = 1.0f;
  float muscleMultiplier = 1.0f;
  bool targetFollowsRagdoll = false;

  // --- Operations ------------------------------------------------------------------------------
  // Puts every body on its bone's pose at once, at rest.
  void MoveToTarget();
  // After the skeleton or the ragdoll was scaled: bodies onto the pose, joints remade there.
  void Rebuild();
  // The muscle and every muscle below it come off (their joint to the rest is switched off).
  void DisconnectMuscleRecursive(int index, MuscleDisconnectMode mode = MuscleDisconnectMode::Sever);
  // Every muscle that came off goes back on: the whole ragdoll is put onto the target pose and
  // the cut joints are made again there. Nothing happens when none came off.
  void ReconnectAll();
  Event<int> muscleDisconnected;

  // The bones' pose as the ragdoll now holds it: the root bone relative to the target root,
  // every other bone relative to its parent.
  struct BonePose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
  };
  std::vector<BonePose> CaptureRagdollPose() const;
  // Moves the target root level so the animated root bone lies over the ragdoll's root body;
  // with `turn` also turns it about the vertical so the two point their up the same way along
  // the ground (a get-up clip's first frame laid onto the body as it lies).
  void AlignTargetRoot(bool turn);
  // Blends the target pose from `from` (a captured pose) to the animation by `weight` (0..1);
  // an empty `from` ends the blend.
  void SetPoseBlend(std::vector<BonePose> from, float weight);
  void SetPoseBlendWeight(float weight) { blendWeight_ = Math::Clamp01(weight); }

  const std::vector<PuppetBehaviour*>& behaviours() const { return behaviours_; }

  // --- Internal --------------------------------------------------------------------------------
  void AddBehaviour(PuppetBehaviour* b);
  void RemoveBehaviour(PuppetBehaviour* b);
  void FixedStep(float dt);
  void AfterLateUpdate();
  void OnMuscleCollision(int muscleIndex, const Collision& collision, bool stay);
  // The pin and muscle weight actually applied to a muscle this step.
  float EffectivePinWeight(int index) const;
  float EffectiveMuscleWeight(int index) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ReadTargets(bool measureVelocity);
  bool AllAsleep() const;
  void ApplyBodyModes();
  void FollowRagdoll();
  void ApplyBlend();
  Quat BoneRotationFromBody(const Muscle& m) const;
  Vec3 BonePositionFromBody(const Muscle& m, const Quat& boneRotation) const;
  void Bind(Muscle& m);

  std::vector<Muscle> muscles_;
  std::vector<PuppetBehaviour*> behaviours_;
  PuppetState state_ = PuppetState::Alive;
  PuppetMode mode_ = PuppetMode::Active;
  float stateFade_ = 1;  // 1 alive, to 0 when dead
  std::vector<BonePose> blendFrom_;
  // The animated local pose of each bone before the ragdoll's pose was written over it.
  std::vector<BonePose> animatedLocal_;
  float blendWeight_ = 1;
  bool targetsRead_ = false;
  bool followedAtRest_ = false;  // the pose was taken from the bodies after they all slept
};

}  // namespace engine
