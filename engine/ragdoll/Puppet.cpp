/*
 * Drives a set of physics bodies after an animated skeleton, and the skeleton after the bodies
 * once the puppet goes limp. After the late update the bones are blended or laid on the ragdoll,
 * then read into each muscle's target pose; the fixed step turns those targets into pin forces and
 * joint drives, or into kinematic moves. State, mode and weights decide which way the pose flows
 * and how strongly. Muscles are stored parents first, and the loops that build a pose from parent
 * to child depend on that order.
 */
#include "engine/ragdoll/Puppet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/MuscleCollisionBroadcaster.h"
#include "engine/ragdoll/PuppetBehaviour.h"
#include "engine/ragdoll/PuppetSystem.h"

namespace engine {

namespace {
// The joint's axes (x = axis, y = secondary axis) as a rotation in the body's space.
Quat JointFrame(const ConfigurableJoint& j) {
  // The secondary axis need not be perpendicular: z comes from the cross product and y is worked
  // out again from z and x. If the secondary axis is parallel to x or zero, a body axis stands in,
  // y unless x already lies close to it.
  Vec3 x = Math::SafeNormalize(j.axis(), Vec3(1, 0, 0));
  Vec3 z = glm::cross(x, j.secondaryAxis());
  if (glm::length(z) < 1e-5f) z = glm::cross(x, std::fabs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
  z = glm::normalize(z);
  Vec3 y = glm::cross(z, x);
  return glm::quat_cast(glm::mat3(x, y, z));
}

// The tolerance grows with b but not below 0.0001: around 500, values up to 0.05 apart count as
// equal.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(b)); }
}  // namespace

// --- Set-up ------------------------------------------------------------------------------------

int Puppet::AddMuscle(RigidBody* body, ConfigurableJoint* joint, Transform* target, int parentMuscle) {
  // A parent has to be added before its children, so an index at or past the current count is
  // refused and the muscle becomes one without a parent.
  if (parentMuscle >= muscleCount() || parentMuscle < -1) {
    Log::Error("Puppet on '", gameObject() ? gameObject()->name : std::string("?"), "': muscle ", muscleCount(),
               " names parent ", parentMuscle, ", which is not an earlier muscle; it gets none");
    parentMuscle = -1;
  }
  Muscle m;
  m.body = body;
  m.joint = joint;
  m.target = target;
  m.parent = parentMuscle;
  m.mass = body ? body->mass() : 1;
  // Bind looks the parent up in the list, so the parent must already be there; the new muscle
  // itself is pushed only afterwards.
  Bind(m);
  muscles_.push_back(m);
  int index = static_cast<int>(muscles_.size()) - 1;
  if (body) {
    // An existing broadcaster is reused and pointed here, so a body added twice reports its
    // collisions under the later index.
    auto* b = body->gameObject()->GetComponent<MuscleCollisionBroadcaster>();
    if (!b) b = body->gameObject()->AddComponent<MuscleCollisionBroadcaster>();
    b->puppet = this;
    b->muscleIndex = index;
  }
  return index;
}

// Records how the body sits on its bone in the present pose, so the two must be lined up when this
// runs. Without a body or a bone the muscle keeps its default offsets. The position offset is in
// the bone's own space and so scales with the bone.
void Puppet::Bind(Muscle& m) {
  RigidBody* body = m.body.Get();
  Transform* bone = m.target.Get();
  if (!body || !bone) return;
  Transform& bt = body->transform();
  m.offsetRotation = glm::inverse(bone->rotation()) * bt.rotation();
  m.offsetPosition = bone->InverseTransformPoint(bt.position());
  m.jointFrame = m.joint ? JointFrame(*m.joint) : Quat(1, 0, 0, 0);
  if (m.parent >= 0 && m.parent < static_cast<int>(muscles_.size()))
    if (RigidBody* pb = muscles_[static_cast<size_t>(m.parent)].body.Get())
      m.bindRelative = glm::inverse(pb->transform().rotation()) * bt.rotation();
  m.targetPosition = bt.position();
  m.targetRotation = bt.rotation();
  m.targetVelocity = Vec3(0);
}

int Puppet::FindMuscle(const RigidBody* body) const {
  for (size_t i = 0; i < muscles_.size(); ++i)
    if (body && muscles_[i].body.Get() == body) return static_cast<int>(i);
  return -1;
}

int Puppet::FindMuscle(const std::string& boneName) const {
  for (size_t i = 0; i < muscles_.size(); ++i)
    if (Transform* t = muscles_[i].target.Get(); t && t->gameObject()->name == boneName) return static_cast<int>(i);
  return -1;
}

// An index out of range counts as not connected, which lets callers pass the -1 of a failed
// search.
bool Puppet::IsConnected(int index) const {
  return index >= 0 && index < muscleCount() && muscles_[static_cast<size_t>(index)].connected;
}

void Puppet::OnEnable() {
  Runtime::Current().GetSystem<PuppetSystem>().Add(this);
  ApplyBodyModes();
}

void Puppet::OnDisable() {
  if (auto* s = Runtime::Current().FindSystem<PuppetSystem>()) s->Remove(this);
}

void Puppet::AddBehaviour(PuppetBehaviour* b) {
  if (std::find(behaviours_.begin(), behaviours_.end(), b) == behaviours_.end()) behaviours_.push_back(b);
}

void Puppet::RemoveBehaviour(PuppetBehaviour* b) {
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), b), behaviours_.end());
}

// --- State and mode ----------------------------------------------------------------------------

void Puppet::SetState(PuppetState state) {
  if (state_ == state) return;
  PuppetState was = state_;
  state_ = state;
  if (state == PuppetState::Alive) {
    stateFade_ = 1;
    // The bones still show the corpse: give them back the animation's pose, so a revived
    // puppet moved to its target stands.
    if (animatedLocal_.size() == muscles_.size())
      for (size_t i = 0; i < muscles_.size(); ++i)
        if (Transform* t = muscles_[i].target.Get()) {
          t->SetLocalPosition(animatedLocal_[i].position);
          t->SetLocalRotation(animatedLocal_[i].rotation);
        }
    animatedLocal_.clear();
    for (PuppetBehaviour* b : behaviours_) b->OnPuppetRevived();
  }
  ApplyBodyModes();
  // Woken bodies start where the pose is, not where they slept.
  if (was == PuppetState::Frozen) MoveToTarget();
}

void Puppet::SetMode(PuppetMode mode) {
  if (mode_ == mode) return;
  mode_ = mode;
  ApplyBodyModes();
}

// Brings the bodies in line with state and mode. Kinematic mode holds only while alive, so a dead
// puppet falls in either mode, and a disconnected muscle is never kept kinematic. Frozen bodies
// also lose collisions and are put to sleep.
void Puppet::ApplyBodyModes() {
  bool frozen = state_ == PuppetState::Frozen;
  bool kinematic = frozen || (mode_ == PuppetMode::Kinematic && state_ == PuppetState::Alive);
  for (auto& m : muscles_) {
    RigidBody* b = m.body.Get();
    if (!b) continue;
    bool k = kinematic && m.connected;
    if (b->isKinematic() != k) b->SetKinematic(k);
    if (b->detectCollisions() == frozen) b->SetDetectCollisions(!frozen);
    if (frozen) b->Sleep();
    else if (b->IsSleeping()) b->WakeUp();
  }
}

// The factors multiply, each clamped to 0..1 before the fade: a puppet weight of 1, a muscle
// weight of 0.5, a multiplier of 0.8 and a fade of 0.5 give 0.2. The index must be valid, since
// at() throws otherwise.
float Puppet::EffectivePinWeight(int index) const {
  const Muscle& m = muscles_.at(static_cast<size_t>(index));
  if (!m.connected) return 0;
  return Math::Clamp01(pinWeight) * Math::Clamp01(m.props.pinWeight) * Math::Clamp01(pinMultiplier) * stateFade_;
}

float Puppet::EffectiveMuscleWeight(int index) const {
  const Muscle& m = muscles_.at(static_cast<size_t>(index));
  if (!m.connected) return 0;
  return Math::Clamp01(muscleWeight) * Math::Clamp01(m.props.muscleWeight) * Math::Clamp01(muscleMultiplier) *
         stateFade_;
}

// --- Target pose -------------------------------------------------------------------------------

void Puppet::ReadTargets(bool measureVelocity) {
  float dt = Time::deltaTime();
  for (auto& m : muscles_) {
    Transform* bone = m.target.Get();
    if (!bone) continue;
    Vec3 p = bone->TransformPoint(m.offsetPosition);
    if (measureVelocity && targetsRead_ && dt > 0)
      m.targetVelocity = (p - m.targetPosition) / dt;
    else
      m.targetVelocity = Vec3(0);
    m.targetPosition = p;
    m.targetRotation = glm::normalize(bone->rotation() * m.offsetRotation);
  }
  targetsRead_ = true;
}

Quat Puppet::BoneRotationFromBody(const Muscle& m) const {
  return glm::normalize(m.body->transform().rotation() * glm::inverse(m.offsetRotation));
}

// Undoes the TransformPoint of ReadTargets: the offset is scaled and turned as the bone would do
// it, then taken away from the body's position.
Vec3 Puppet::BonePositionFromBody(const Muscle& m, const Quat& boneRotation) const {
  Vec3 scale = m.target->lossyScale();
  return m.body->transform().position() - boneRotation * (scale * m.offsetPosition);
}

void Puppet::FollowRagdoll() {
  if (muscles_.empty()) return;
  Muscle& root = muscles_[0];
  if (!root.body || !root.target) return;
  // The animated character stands where the ragdoll lies, so a later MoveToTarget or get-up
  // starts from here.
  AlignTargetRoot(false);
  // The local poses are saved before the bones are overwritten below; SetState gives them back
  // when the puppet is revived.
  animatedLocal_.assign(muscles_.size(), BonePose{});
  for (size_t i = 0; i < muscles_.size(); ++i)
    if (Transform* t = muscles_[i].target.Get()) animatedLocal_[i] = {t->localPosition(), t->localRotation()};
  // Only the root bone is moved. The others are just turned, so the skeleton keeps its bone
  // lengths even where joints have stretched. Parents come first because turning a bone carries
  // its children with it.
  for (size_t i = 0; i < muscles_.size(); ++i) {
    Muscle& m = muscles_[i];
    if (!m.connected || !m.body || !m.target) continue;
    Quat r = BoneRotationFromBody(m);
    if (i == 0)
      m.target->SetPositionAndRotation(BonePositionFromBody(m, r), r);
    else
      m.target->SetRotation(r);
  }
}

void Puppet::AlignTargetRoot(bool turn) {
  Transform* tr = targetRoot.Get();
  if (muscles_.empty() || !tr) return;
  Muscle& root = muscles_[0];
  if (!root.body || !root.target) return;
  Quat lying = BoneRotationFromBody(root);
  Vec3 pivot = root.target->position();
  Vec3 shift = BonePositionFromBody(root, lying) - pivot;
  // The character keeps its own height; only its place on the ground follows the body.
  shift.y = 0;
  Quat yaw(1, 0, 0, 0);
  if (turn) {
    // Headings of the root bone's up (towards the head), flattened: a body lying down points
    // it along the ground, and the animated pose must point it the same way.
    Vec3 a = root.target->rotation() * Vec3(0, 1, 0), b = lying * Vec3(0, 1, 0);
    a.y = b.y = 0;
    // The flattened length is the sine of the angle from upright, so below 0.3, about 17 degrees,
    // there is no heading worth using and no turn is made.
    if (glm::length(a) > 0.3f && glm::length(b) > 0.3f) {
      a = glm::normalize(a);
      b = glm::normalize(b);
      yaw = glm::angleAxis(std::atan2(glm::cross(a, b).y, glm::dot(a, b)), Vec3(0, 1, 0));
    }
  }
  bool turns = Math::Angle(yaw, Quat(1, 0, 0, 0)) > 0.01f;
  if (glm::length(shift) <= 1e-6f && !turns) return;
  // Turned about the animated root bone, then moved under the body.
  Vec3 position = pivot + yaw * (tr->position() - pivot) + shift;
  Quat rotation = glm::normalize(yaw * tr->rotation());
  // A root carried by a body (the character's mover) moves with its body.
  if (auto* rb = tr->gameObject()->GetComponent<RigidBody>()) {
    rb->SetPosition(rb->position() + (position - tr->position()));
    if (turns) rb->SetRotation(rotation);
  } else if (turns) {
    tr->SetPositionAndRotation(position, rotation);
  } else {
    tr->SetPosition(position);
  }
}

// The root is stored relative to the target root, so the pose stays usable when the character
// moves. The others are stored relative to their parent muscle, whose world rotation was put in
// `world` earlier in the same loop. A muscle that is cut off or has no body gives its bone's
// present rotation instead.
std::vector<Puppet::BonePose> Puppet::CaptureRagdollPose() const {
  std::vector<BonePose> out(muscles_.size());
  std::vector<Quat> world(muscles_.size(), Quat(1, 0, 0, 0));
  for (size_t i = 0; i < muscles_.size(); ++i) {
    const Muscle& m = muscles_[i];
    if (!m.target) continue;
    Transform& bone = *m.target;
    bool fromBody = m.connected && m.body;
    Quat r = fromBody ? BoneRotationFromBody(m) : bone.rotation();
    world[i] = r;
    if (i == 0) {
      Vec3 p = fromBody ? BonePositionFromBody(m, r) : bone.position();
      Transform* tr = targetRoot.Get();
      out[i].position = tr ? tr->InverseTransformPoint(p) : p;
      out[i].rotation = tr ? glm::inverse(tr->rotation()) * r : r;
    } else {
      Quat parent = m.parent >= 0 ? world[static_cast<size_t>(m.parent)]
                                  : (bone.parent() ? bone.parent()->rotation() : Quat(1, 0, 0, 0));
      out[i].rotation = glm::normalize(glm::inverse(parent) * r);
      out[i].position = bone.localPosition();
    }
  }
  return out;
}

// Weight 0 shows the given pose and 1 the plain animation. ApplyBlend ignores a pose whose size
// differs from the number of muscles, so an empty one switches the blend off for a puppet that has
// muscles.
void Puppet::SetPoseBlend(std::vector<BonePose> from, float weight) {
  blendFrom_ = std::move(from);
  blendWeight_ = Math::Clamp01(weight);
}

void Puppet::ApplyBlend() {
  if (blendFrom_.size() != muscles_.size() || blendWeight_ >= 1) return;
  float w = blendWeight_;
  // Parents first, each from the blended parent: the root relative to the target root, the
  // others relative to their parent muscle's bone.
  std::vector<Quat> animated(muscles_.size());
  // The animated rotations are all read before any bone is written, since turning a parent also
  // turns its children and would spoil their animated local rotation.
  for (size_t i = 0; i < muscles_.size(); ++i)
    if (muscles_[i].target) animated[i] = muscles_[i].target->rotation();
  for (size_t i = 0; i < muscles_.size(); ++i) {
    Muscle& m = muscles_[i];
    if (!m.target || !m.connected) continue;
    Transform& bone = *m.target;
    if (i == 0) {
      Transform* tr = targetRoot.Get();
      Vec3 animP = tr ? tr->InverseTransformPoint(bone.position()) : bone.position();
      Quat animR = tr ? glm::inverse(tr->rotation()) * bone.rotation() : bone.rotation();
      Vec3 p = blendFrom_[i].position + (animP - blendFrom_[i].position) * w;
      Quat r = glm::slerp(blendFrom_[i].rotation, animR, w);
      bone.SetPositionAndRotation(tr ? tr->TransformPoint(p) : p, tr ? tr->rotation() * r : r);
    } else {
      int pi = m.parent;
      Quat animParent = pi >= 0 ? animated[static_cast<size_t>(pi)] : Quat(1, 0, 0, 0);
      Quat animLocal = glm::inverse(animParent) * animated[i];
      Quat local = glm::slerp(blendFrom_[i].rotation, animLocal, w);
      Quat parentNow = pi >= 0 && muscles_[static_cast<size_t>(pi)].target
                           ? muscles_[static_cast<size_t>(pi)].target->rotation()
                           : Quat(1, 0, 0, 0);
      bone.SetRotation(parentNow * local);
    }
  }
}

// Behaviours run first, even on a frozen puppet. The targets are read last, after the bones have
// been blended or laid on the ragdoll, so the next fixed steps chase the pose that is shown.
void Puppet::AfterLateUpdate() {
  for (PuppetBehaviour* b : behaviours_)
    if (b->isActiveAndEnabled()) b->OnPuppetAfterLateUpdate();
  if (state_ == PuppetState::Frozen) return;
  bool limp = state_ == PuppetState::Dead || targetFollowsRagdoll;
  if (limp && mode_ == PuppetMode::Active) {
    // A corpse at rest holds the pose it was last given: following it again changes nothing.
    bool resting = state_ == PuppetState::Dead && stateFade_ <= 0 && AllAsleep();
    // The first frame at rest still follows the bodies, so the bones take the final pose; from the
    // next one on the work is skipped, including the reading of targets.
    if (resting && followedAtRest_) return;
    FollowRagdoll();
    followedAtRest_ = resting;
  } else {
    followedAtRest_ = false;
    ApplyBlend();
  }
  ReadTargets(true);
  // Kinematic bodies show this frame's pose itself, not the one the last step reached.
  if (mode_ == PuppetMode::Kinematic && state_ == PuppetState::Alive)
    for (auto& m : muscles_)
      if (RigidBody* b = m.body.Get(); b && m.connected && b->isKinematic())
        b->transform().SetPositionAndRotation(m.targetPosition, m.targetRotation);
}

// Kinematic and disconnected bodies do not count, so a puppet with nothing left to simulate is
// asleep.
bool Puppet::AllAsleep() const {
  for (const Muscle& m : muscles_)
    if (m.connected && m.body && !m.body->isKinematic() && !m.body->IsSleeping()) return false;
  return true;
}

// --- Operations --------------------------------------------------------------------------------

void Puppet::MoveToTarget() {
  ReadTargets(false);
  for (auto& m : muscles_) {
    RigidBody* b = m.body.Get();
    if (!b || !m.connected || !m.target) continue;
    b->SetPosition(m.targetPosition);
    b->SetRotation(m.targetRotation);
    if (!b->isKinematic()) {
      b->SetVelocity(Vec3(0));
      b->SetAngularVelocity(Vec3(0));
    }
  }
}

// The bodies go onto the pose first because both the bind rotation and the remade joint are taken
// from where they are. Bind's offsets are kept, as they already scale with the bones.
void Puppet::Rebuild() {
  MoveToTarget();
  for (auto& m : muscles_) {
    if (!m.connected) continue;
    if (m.parent >= 0)
      if (RigidBody* pb = muscles_[static_cast<size_t>(m.parent)].body.Get(); pb && m.body)
        m.bindRelative = glm::inverse(pb->transform().rotation()) * m.body->transform().rotation();
    // Setting the anchor again remakes the joint at the new size, in this pose.
    if (ConfigurableJoint* j = m.joint.Get()) j->SetAnchor(j->anchor());
  }
}

void Puppet::DisconnectMuscleRecursive(int index, MuscleDisconnectMode mode) {
  if (!IsConnected(index)) return;
  std::vector<int> cut{index};
  // Descendants have higher indices than their parents, so the search starts after `index`.
  // Cutting 2 where 4 hangs on 3 and 3 on 2 walks 4, 3, 2 and takes 4 along.
  for (int i = index + 1; i < muscleCount(); ++i)
    for (int p = muscles_[static_cast<size_t>(i)].parent; p >= 0; p = muscles_[static_cast<size_t>(p)].parent)
      if (p == index) {
        cut.push_back(i);
        break;
      }
  Muscle& top = muscles_[static_cast<size_t>(index)];
  // Pieces fly away from the parent's body. Without one the origin is 1 m below the cut body,
  // which sends that body upward.
  Vec3 from = top.parent >= 0 && muscles_[static_cast<size_t>(top.parent)].body
                  ? muscles_[static_cast<size_t>(top.parent)].body->position()
                  : (top.body ? top.body->position() - Vec3(0, 1, 0) : Vec3(0));
  // The cut piece keeps its inner joints and hangs together; only its tie to the rest goes. It
  // is kept switched off, for a reconnect to make it again.
  if (ConfigurableJoint* j = top.joint.Get()) j->SetEnabled(false);
  for (int i : cut) {
    Muscle& m = muscles_[static_cast<size_t>(i)];
    m.connected = false;
    RigidBody* b = m.body.Get();
    if (!b) continue;
    if (b->isKinematic()) b->SetKinematic(false);
    if (ConfigurableJoint* j = m.joint.Get()) {
      // FixedStep skips disconnected muscles, so a drive left here would go on holding the last
      // pose.
      j->SetAngularXDrive({});
      j->SetAngularYZDrive({});
    }
    if (mode == MuscleDisconnectMode::Explode) {
      Vec3 out = Math::SafeNormalize(b->position() - from, Vec3(0, 1, 0));
      // VelocityChange ignores mass, so light and heavy pieces leave alike. At an explodeSpeed of
      // 4 and `out` along x, the body gains 4 m/s sideways, 2 m/s upward and a spin of 8 rad/s.
      b->AddForce((out + Vec3(0, 0.5f, 0)) * explodeSpeed, ForceMode::VelocityChange);
      b->AddTorque(glm::cross(out, Vec3(0, 0, 1)) * explodeSpeed * 2.0f, ForceMode::VelocityChange);
    }
  }
  // Raised last, so a listener finds the whole piece already marked and its joint switched off.
  for (int i : cut) muscleDisconnected.Raise(i);
}

void Puppet::ReconnectAll() {
  std::vector<size_t> cut;
  for (size_t i = 0; i < muscles_.size(); ++i)
    if (!muscles_[i].connected) cut.push_back(i);
  if (cut.empty()) return;
  // Marked before MoveToTarget, which passes over disconnected muscles and would leave these
  // bodies where they fell.
  for (size_t i : cut) muscles_[i].connected = true;
  // The joints are made where the bodies are when they are switched on: on the pose, so each
  // limb sits at its socket.
  MoveToTarget();
  for (size_t i : cut) {
    Muscle& m = muscles_[i];
    if (m.parent >= 0)
      if (RigidBody* pb = muscles_[static_cast<size_t>(m.parent)].body.Get(); pb && m.body)
        m.bindRelative = glm::inverse(pb->transform().rotation()) * m.body->transform().rotation();
    if (ConfigurableJoint* j = m.joint.Get(); j && !j->enabled()) j->SetEnabled(true);
  }
  // Makes the bodies kinematic again where the mode asks for it. The joint drives emptied by the
  // cut are filled again by FixedStep.
  ApplyBodyModes();
}

// --- The step ----------------------------------------------------------------------------------

void Puppet::FixedStep(float dt) {
  for (PuppetBehaviour* b : behaviours_)
    if (b->isActiveAndEnabled()) b->OnPuppetFixedStep(dt);
  if (state_ == PuppetState::Frozen) return;
  // A fixed step can come before the first late update, when no target has been read yet.
  if (!targetsRead_) ReadTargets(false);
  if (state_ == PuppetState::Dead)
    stateFade_ = deadFadeTime > 0 ? std::max(0.0f, stateFade_ - dt / deadFadeTime) : 0.0f;

  if (mode_ == PuppetMode::Kinematic && state_ == PuppetState::Alive) {
    for (auto& m : muscles_) {
      RigidBody* b = m.body.Get();
      if (!b || !m.connected) continue;
      b->MovePosition(m.targetPosition);
      b->MoveRotation(m.targetRotation);
    }
    return;
  }

  const Vec3 g = Physics::gravity();
  const float w0 = pinFrequency;
  for (int i = 0; i < muscleCount(); ++i) {
    Muscle& m = muscles_[static_cast<size_t>(i)];
    RigidBody* b = m.body.Get();
    if (!b || !m.connected || b->isKinematic()) continue;
    // Pin: a critically damped spring to the target, carrying its own weight while pinned.
    float pin = EffectivePinWeight(i);
    if (pin > 0) {
      // With a pinFrequency of 10 and full pin, a body 0.1 m behind a target of the same speed is
      // pulled with 10 m/s² on top of the part that cancels gravity.
      Vec3 dx = m.targetPosition - b->position();
      Vec3 dv = m.targetVelocity - b->velocity();
      Vec3 accel = (dx * (w0 * w0) + dv * (2 * w0)) * pin - g * pin;
      b->AddForce(accel, ForceMode::Acceleration);
    }
    // Muscle: the joint drive turns the body towards its target relative to its parent.
    ConfigurableJoint* j = m.joint.Get();
    // A muscle without a parent has no rotation to be driven against, so it is held by its pin
    // alone.
    if (!j || m.parent < 0) continue;
    float w = EffectiveMuscleWeight(i);
    JointDrive drive;
    // Spring and damper scale with mass, so one setting suits heavy and light limbs: a
    // muscleSpring of 100, a mass of 3 and a weight of 0.5 give 150.
    drive.positionSpring = muscleSpring * m.mass * w;
    // A limp limb keeps a little joint friction, so a corpse settles instead of trembling.
    drive.positionDamper = std::max(muscleDamper * w, state_ == PuppetState::Dead ? limpDamper : 0.0f) * m.mass;
    // Without a spring the target does not matter: leaving it alone lets the body sleep.
    if (drive.positionSpring > 0) {
      const Muscle& parent = muscles_[static_cast<size_t>(m.parent)];
      Quat rel = glm::inverse(parent.targetRotation) * m.targetRotation;
      // The joint counts from the pose it was made in, so the bind rotation is taken out first; a
      // target equal to that pose gives identity. The rest is then expressed in the joint's axes:
      // if the joint's x is the body's z, 30 degrees about the body's z become 30 about the
      // joint's x.
      Quat delta = glm::inverse(m.bindRelative) * rel;
      Quat target = glm::normalize(glm::inverse(m.jointFrame) * delta * m.jointFrame);
      // Changes below roughly 0.16 degrees are not passed on, so a nearly still pose does not keep
      // touching the joint.
      if (glm::dot(target, j->targetRotation()) < 0.999999f) j->SetTargetRotation(target);
    }
    // Comparing the X drive is enough, because both drives are set together here and emptied
    // together on a cut.
    if (!Near(j->angularXDrive().positionSpring, drive.positionSpring) ||
        !Near(j->angularXDrive().positionDamper, drive.positionDamper)) {
      j->SetAngularXDrive(drive);
      j->SetAngularYZDrive(drive);
    }
  }
}

void Puppet::OnMuscleCollision(int muscleIndex, const Collision& collision, bool stay) {
  // The record only points at the collision, which the physics world refills for each call, so a
  // behaviour must copy what it wants to keep.
  MuscleCollision c{muscleIndex, &collision, stay};
  for (PuppetBehaviour* b : behaviours_)
    if (b->isActiveAndEnabled()) b->OnMuscleCollision(c);
}

}  // namespace engine
