/*
 * Bends a shoulder, elbow and wrist chain so that the wrist comes to a goal, for a right and a
 * left arm of one component. Binding looks the joints up by name below this object, and OnEnable
 * registers the component with IKSystem, which calls Solve. Solve passes both arms to SolveArm,
 * which first undoes its own last result if nothing has changed the pose since, then blends the
 * goal by weight, picks a bend hint and calls SolveTwoBone. Each arm has its own memo, so their
 * saved poses stay apart.
 */
#include "engine/ik/FullBodyIK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ik/IKSystem.h"

namespace engine {

namespace {

// Applies the turn between two world directions on top of the joint's current world rotation. A
// direction shorter than 1e-6 has no usable heading, so the joint is then left as it is.
void RotateWorld(Transform& t, const Vec3& from, const Vec3& to) {
  if (glm::length(from) < 1e-6f || glm::length(to) < 1e-6f) return;
  t.SetRotation(glm::normalize(Math::FromToRotation(from, to) * t.rotation()));
}
}  // namespace

Vec3 IKEffector::Goal() const { return target ? target->position() : position; }

bool FullBodyIK::Bind(IKArm& arm, const std::string& a, const std::string& b, const std::string& c) {
  arm.upper = transform().FindInDescendants(a);
  arm.middle = transform().FindInDescendants(b);
  arm.end = transform().FindInDescendants(c);
  return arm.valid();
}

bool FullBodyIK::BindRightArm(const std::string& s, const std::string& e, const std::string& w) {
  return Bind(rightArm, s, e, w);
}
bool FullBodyIK::BindLeftArm(const std::string& s, const std::string& e, const std::string& w) {
  return Bind(leftArm, s, e, w);
}

void FullBodyIK::OnEnable() { Runtime::Current().GetSystem<IKSystem>().Add(this); }
void FullBodyIK::OnDisable() {
  if (auto* s = Runtime::Current().FindSystem<IKSystem>()) s->Remove(this);
}

void FullBodyIK::Solve() {
  SolveArm(rightArm, rightHandEffector, rightMemo_);
  SolveArm(leftArm, leftHandEffector, leftMemo_);
}

void FullBodyIK::SolveArm(IKArm& arm, const IKEffector& effector, Memo& memo) {
  if (!arm.valid()) return;
  Transform& upper = *arm.upper;
  Transform& middle = *arm.middle;
  Transform& end = *arm.end;
  // Unchanged since our last write means nothing animated it: start again from what it was.
  if (memo.valid && upper.localRotation() == memo.upperWritten && middle.localRotation() == memo.middleWritten) {
    upper.SetLocalRotation(memo.upperBefore);
    middle.SetLocalRotation(memo.middleBefore);
  }
  // Cleared before the weight test: at weight 0 the restored pose stays, and no old memo is left
  // to be written back later.
  memo.valid = false;
  float w = Math::Clamp01(effector.positionWeight);
  if (w <= 0) return;
  memo.upperBefore = upper.localRotation();
  memo.middleBefore = middle.localRotation();

  // With the wrist at x = 1, the effector at x = 2 and weight 0.25, the solve aims at x = 1.25.
  Vec3 goal = end.position() + (effector.Goal() - end.position()) * w;
  Vec3 hint;
  if (arm.bendGoal) {
    hint = arm.bendGoal->position();
  } else {
    // The elbow's present side, unless the arm is too straight to have one.
    Vec3 s = upper.position(), e = middle.position(), h = end.position();
    Vec3 axis = Math::SafeNormalize(h - s);
    Vec3 off = (e - s) - axis * glm::dot(e - s, axis);
    hint = glm::length(off) > 1e-3f * glm::length(e - s) ? e : e + transform().TransformDirection(arm.bendDirection);
  }
  SolveTwoBone(upper, middle, end, goal, hint);
  memo.upperWritten = upper.localRotation();
  memo.middleWritten = middle.localRotation();
  memo.valid = true;
}

float FullBodyIK::SolveTwoBone(Transform& upper, Transform& middle, Transform& end, const Vec3& goal,
                               const Vec3& bendHint) {
  Vec3 s = upper.position();
  Vec3 e = middle.position();
  Vec3 h = end.position();
  float a = glm::length(e - s);
  float b = glm::length(h - e);
  if (a < 1e-6f || b < 1e-6f) return glm::length(goal - h);
  Vec3 toGoal = goal - s;
  float dist = glm::length(toGoal);
  // Out of reach the arm points straight at the goal; too close it folds as far as it can.
  float d = Math::Clamp(dist, std::fabs(a - b) + 1e-4f, a + b - 1e-4f);
  Vec3 dir = dist > 1e-6f ? toGoal / dist : Math::SafeNormalize(h - s, Vec3(0, -1, 0));
  Vec3 side = (bendHint - s) - dir * glm::dot(bendHint - s, dir);
  if (glm::length(side) < 1e-6f) {
    side = glm::cross(dir, Vec3(0, 0, 1));
    if (glm::length(side) < 1e-6f) side = glm::cross(dir, Vec3(1, 0, 0));
  }
  side = glm::normalize(side);
  // Law of cosines for the angle at the shoulder. With a = 3, b = 4 and d = 5, cosA is (9 + 25 -
  // 16) / 30 = 0.6 and sinA is 0.8, so the elbow lies 1.8 along dir and 2.4 to the side.
  float cosA = Math::Clamp((a * a + d * d - b * b) / (2 * a * d), -1.0f, 1.0f);
  float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
  Vec3 elbow = s + dir * (a * cosA) + side * (a * sinA);

  RotateWorld(upper, e - s, elbow - s);
  // Read again because turning the upper bone carried the elbow and wrist along, so e and h are
  // out of date.
  Vec3 e2 = middle.position();
  Vec3 h2 = end.position();
  RotateWorld(middle, h2 - e2, s + dir * d - e2);
  return glm::length(goal - end.position());
}

}  // namespace engine
