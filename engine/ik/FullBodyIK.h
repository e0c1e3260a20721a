#pragma once
// Hand effectors over an animated skeleton: after animation and LateUpdate each arm whose
// effector has weight is bent so its wrist reaches the effector's position (an analytic
// shoulder-elbow-wrist solve; the elbow keeps to the side its bend hint gives).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

struct IKEffector {
  // Followed when set; otherwise `position` (world space) is the goal.
  Ref<Transform> target;
  Vec3 position{0};
  float positionWeight = 0;  // 0: the animated pose, 1: on the goal

  Vec3 Goal() const;
};

struct IKArm {
  Ref<Transform> upper;   // shoulder
  Ref<Transform> middle;  // elbow
  Ref<Transform> end;     // wrist
  // Optional: the elbow bends towards this point.
  Ref<Transform> bendGoal;
  // Used when the arm is straight and there is no bend goal: the elbow's side, in the
  // local space of the IK component's object.
  Vec3 bendDirection{-1, 0, 0};
  bool valid() const { return upper && middle && end; }
};

class FullBodyIK : public Component {
 public:
  IKEffector rightHandEffector;
  IKEffector leftHandEffector;
  IKArm rightArm;
  IKArm leftArm;

  // Finds the three bones of an arm by name below this object; false if one is missing.
  bool BindRightArm(const std::string& shoulder, const std::string& elbow, const std::string& wrist);
  bool BindLeftArm(const std::string& shoulder, const std::string& elbow, const std::string& wrist);

  void Solve();

  // Bends upper and middle so that end comes to `goal` (as near as the bone lengths allow),
  // with the middle joint on the side of `bendHint` (a world point). Returns the distance
  // left between end and goal.
  static float SolveTwoBone(Transform& upper, Transform& middle, Transform& end, const Vec3& goal,
                            const Vec3& bendHint);

  void OnEnable() override;
  void OnDisable() override;

 private:
  // What the arm's bones held before the last solve, so a pose nothing re-animates is not
  // bent again on top of the last result.
  struct Memo {
    Quat upperBefore{1, 0, 0, 0}, middleBefore{1, 0, 0, 0};
    Quat upperWritten{1, 0, 0, 0}, middleWritten{1, 0, 0, 0};
    bool valid = false;
  };
  void SolveArm(IKArm& arm, const IKEffector& effector, Memo& memo);
  bool Bind(IKArm& arm, const std::string& a, const std::string& b, const std::string& c);
  Memo rightMemo_, leftMemo_;
};

}  // namespace engine
