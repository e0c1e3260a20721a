#pragma once
// Plays an AnimatorController on the bones below its object: each layer runs its state
// machine, blends into new states over the transition's time, writes the bones' local poses
// and fires the clips' events (through AnimationEventHandlers on the same object). Evaluated
// by the AnimationSystem after Update and before LateUpdate. Clips here carry no motion of the
// animator's own object: root motion is off unless content turns the flag on, and even then
// nothing moves it (the flag is kept for content that reads it).
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Animator : public Component {
 public:
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Switches at once (no blend) to a state; layer -1: the first layer that has it.
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;

  // The clip of the state a layer plays (the state it blends into while in a transition);
  // null when nothing plays there.
  const AnimationClip* GetCurrentClip(int layer) const;
  // Its name, or empty when nothing plays.
  std::string GetCurrentClipName(int layer) const;
  std::string GetCurrentStateName(int layer) const;
  float GetNormalizedTime(int layer) const;
  bool IsInTransition(int layer) const;
  int layerCount() const { return static_cast<int>(layers_.size()); }
  void SetLayerWeight(int layer, float weight);

  float speed = 1.0f;
  bool applyRootMotion = false;

  // The bone of that name below this object (null if none).
  Transform* FindBone(const std::string& name);
  // Looks the bones up again (after the skeleton below changed).
  void Rebind();

  // Advances by `deltaTime` seconds, writes the pose and fires the events passed over.
  void Evaluate(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  // A bone's local pose in one layer, with how much of it that layer drives (0..1).
  struct Pose {
    Quat rotation{1, 0, 0, 0};
    Vec3 position{0};
    float rotationWeight = 0;
    float positionWeight = 0;
  };
  struct LayerRuntime {
    int state = -1;
    double time = 0;  // seconds into the state, at state speed, not wrapped
    bool entered = false;
    float weight = 1;
    std::vector<Pose> from;  // the layer's pose when the current blend began
    float blendElapsed = 0;
    float blendDuration = 0;
    std::vector<Pose> pose;
  };
  struct Bone {
    std::string name;
    Ref<Transform> transform;
    Quat bindRotation{1, 0, 0, 0};
    Vec3 bindPosition{0};
  };

  void EnsureBound();
  void ResetLayers();
  void Enter(int layer, int state, float normalizedTime, float blend);
  bool TryTransition(int layer, bool afterAdvance);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Consume(const AnimatorTransition& t);
  void SampleLayer(int layer);
  void CollectEvents(const AnimatorState& state, double from, double to,
                     std::vector<AnimationEvent>& out) const;
  void Dispatch(const std::vector<AnimationEvent>& events, const std::vector<std::string>& clips);
  int Param(const std::string& name, const char* what) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> params_;
  std::vector<LayerRuntime> layers_;
  std::vector<Bone> bones_;
  // Per state of each layer: the bone index of each of its clip's curves.
  std::vector<std::vector<std::vector<std::pair<int, const BoneCurve*>>>> stateBones_;
  bool bound_ = false;
  // Names already reported (a missing parameter or handler is said once, not every frame).
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
