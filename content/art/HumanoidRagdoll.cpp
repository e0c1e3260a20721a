/*
 * Turns the animated humanoid skeleton into a physical one: jointed rigid bodies are laid over the
 * bones, and muscles, when asked for, tie each body to its bone. Build runs BuildAnimated first,
 * because the bodies take their starting pose from the skeleton, then BuildBodies, then hands the
 * skin over from bones to bodies, and adds the puppet and its balance last. The HumanoidBone index
 * ties bones, bodies, joints and muscles together, so the arrays passed between these methods must
 * keep that order.
 */
#include "content/art/HumanoidRagdoll.h"

#include "content/anim/HumanoidClips.h"
#include "content/art/HumanoidMesh.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ragdoll/Puppet.h"
#include "engine/ragdoll/PuppetBalance.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace content {

using namespace engine;
using B = HumanoidBone;

namespace {

enum class Shape { Box, Capsule, Sphere };

// Physical design of one part. Lengths are unscaled, because the holder's transform brings them to
// the character's height; angles are in degrees.
struct PartDesign {
  Shape shape;
  Vec3 center;   // in the bone's space, reference frame
  Vec3 size;     // box size; capsule: (radius, height, -); sphere: (radius, -, -)
  float mass;    // share of a 70 kg body
  // Joint to the parent part: bend about z (low, high), twist about the bone, side swing.
  float bendLow, bendHigh, twist, swing;
};

// Left and right share an entry, which works because no part is offset along z. Params change
// widths, radii, head and hands, while limb lengths stay fixed. Elbow (-5 to 145) and knee (-145
// to 2) have opposite bend ranges, so they fold in opposite directions.
PartDesign Design(B b, const HumanoidParams& p) {
  float w = p.bodyWidth, t = p.limbThickness, h = p.headScale, hand = p.handScale;
  switch (b) {
    case B::Root: return {Shape::Box, {0, -0.01f, 0}, {0.22f, 0.24f, 0.28f * w}, 11.0f, 0, 0, 0, 0};
    case B::Spine: return {Shape::Box, {0, 0.04f, 0}, {0.22f, 0.38f, 0.28f * w}, 20.0f, -45, 20, 25, 20};
    case B::Head: return {Shape::Sphere, {0.01f, 0.14f * h, 0}, {0.125f * h, 0, 0}, 5.0f, -40, 40, 50, 30};
    case B::ShoulderL:
    case B::ShoulderR: return {Shape::Capsule, {0, -0.14f, 0}, {0.05f * t, 0.30f, 0}, 2.2f, -70, 160, 60, 85};
    case B::ElbowL:
    case B::ElbowR: return {Shape::Capsule, {0, -0.13f, 0}, {0.045f * t, 0.27f, 0}, 1.4f, -5, 145, 10, 5};
    case B::WristL:
    case B::WristR: return {Shape::Sphere, {0, -0.06f * hand, 0}, {0.055f * hand, 0, 0}, 0.5f, -60, 60, 20, 30};
    case B::HipL:
    case B::HipR: return {Shape::Capsule, {0, -0.21f, 0}, {0.075f * t, 0.44f, 0}, 8.0f, -30, 115, 30, 40};
    case B::KneeL:
    case B::KneeR: return {Shape::Capsule, {0, -0.21f, 0}, {0.058f * t, 0.44f, 0}, 3.5f, -145, 2, 5, 5};
    case B::AnkleL:
    case B::AnkleR: return {Shape::Box, {0.045f, -0.04f, 0}, {0.24f, 0.08f, 0.10f * t}, 1.1f, -40, 40, 10, 15};
  }
  // Reached only by a value outside the enum, since every HumanoidBone has a case above.
  return {};
}

SoftJointLimit Limit(float degrees) {
  SoftJointLimit l;
  l.limit = degrees;
  return l;
}

}  // namespace

// Builds one part per bone in index order. Every entry of `bones` must be set, and the holder must
// already have its final scale, because parts are placed in world space and a later change of
// scale would move them off their bones.
std::array<RigidBody*, kHumanoidBoneCount> HumanoidRagdoll::BuildBodies(
    Transform& holder, const std::array<Transform*, kHumanoidBoneCount>& bones, const HumanoidParams& params,
    std::array<ConfigurableJoint*, kHumanoidBoneCount>* jointsOut) {
  std::array<RigidBody*, kHumanoidBoneCount> bodies{};
  std::array<Collider*, kHumanoidBoneCount> colliders{};
  float total = 0;
  // The design masses add up to 69.4, not 70, so they serve as shares of this total. At
  // params.mass 70 the pelvis gets 70 * 11 / 69.4, about 11.1 kg, and the parts together weigh
  // exactly what was asked for.
  for (int i = 0; i < kHumanoidBoneCount; ++i) total += Design(static_cast<B>(i), params).mass;
  for (int i = 0; i < kHumanoidBoneCount; ++i) {
    const auto& info = Humanoid::Bones()[static_cast<size_t>(i)];
    PartDesign design = Design(static_cast<B>(i), params);
    // Parts nest like the bones, so a parent's body must exist before its children: the bone table
    // has to list parents first.
    Transform* parent = info.parent < 0 ? &holder : &bodies[static_cast<size_t>(info.parent)]->transform();
    auto* part = SceneObject::Create(info.name, parent);
    part->tag = "Bodypart";
    part->SetLayer(kBodypartLayer);
    // Parts start on their bones, so the puppet's offsets are the identity.
    part->transform().SetPositionAndRotation(bones[static_cast<size_t>(i)]->position(),
                                             bones[static_cast<size_t>(i)]->rotation());
    // A local scale of 1 leaves the holder's scale as the only one acting on the design sizes.
    part->transform().SetLocalScale(Vec3(1));
    Collider* col = nullptr;
    switch (design.shape) {
      case Shape::Box: {
        auto* c = part->AddComponent<BoxCollider>();
        c->SetCenter(design.center);
        c->SetSize(design.size);
        col = c;
        break;
      }
      case Shape::Capsule: {
        auto* c = part->AddComponent<CapsuleCollider>();
        c->SetCenter(design.center);
        c->SetRadius(design.size.x);
        c->SetHeight(design.size.y);
        // Direction 1 is the y axis, along which the limb hangs from its bone; the capsule centres
        // are offset down that same axis.
        c->SetDirection(1);
        col = c;
        break;
      }
      case Shape::Sphere: {
        auto* c = part->AddComponent<SphereCollider>();
        c->SetCenter(design.center);
        c->SetRadius(design.size.x);
        col = c;
        break;
      }
    }
    col->SetFriction(0.8f);
    colliders[static_cast<size_t>(i)] = col;
    auto* rb = part->AddComponent<RigidBody>();
    rb->SetMass(params.mass * design.mass / total);
    rb->SetDrag(0.05f);
    rb->SetAngularDrag(0.5f);
    bodies[static_cast<size_t>(i)] = rb;
    if (info.parent >= 0) {
      auto* j = part->AddComponent<ConfigurableJoint>();
      j->SetConnectedBody(bodies[static_cast<size_t>(info.parent)]);
      // The anchor is the bone's own origin, so the part turns about the anatomical joint and not
      // about its collider's centre.
      j->SetAnchor(Vec3(0));
      // Joint x is the bone's z axis, so the angular X limits become the bend. With y as the
      // secondary axis, angular Y is the twist along the bone and angular Z the sideways swing.
      j->SetAxis(Vec3(0, 0, 1));
      j->SetSecondaryAxis(Vec3(0, 1, 0));
      // Axes 0 to 2 are linear and locked, which holds the part to its parent; axes 3 to 5 are the
      // rotations, each kept within the limits below.
      for (int a = 0; a < 3; ++a) j->SetMotion(a, JointMotion::Locked);
      for (int a = 3; a < 6; ++a) j->SetMotion(a, JointMotion::Limited);
      j->SetLowAngularXLimit(Limit(design.bendLow));
      j->SetHighAngularXLimit(Limit(design.bendHigh));
      j->SetAngularYLimit(Limit(design.twist));
      j->SetAngularZLimit(Limit(design.swing));
      j->SetEnableCollision(false);
      // Projection pulls a part back to its joint when the solver lets the two drift apart under a
      // hard hit.
      j->SetProjectionMode(JointProjectionMode::PositionAndRotation);
      // The root has no joint, so its slot in the output array is left as the caller set it.
      if (jointsOut) (*jointsOut)[static_cast<size_t>(i)] = j;
    }
  }
  // Neighbours across a joint overlap when limbs bend: they do not collide with each other.
  for (int i = 0; i < kHumanoidBoneCount; ++i) {
    int p = Humanoid::Bones()[static_cast<size_t>(i)].parent;
    if (p < 0) continue;
    Physics::IgnoreCollision(colliders[static_cast<size_t>(i)], colliders[static_cast<size_t>(p)]);
    // The grandparent pair covers two parts with a single part between them. Children of the root
    // have no grandparent and stop at the pair above.
    int gp = Humanoid::Bones()[static_cast<size_t>(p)].parent;
    if (gp >= 0) Physics::IgnoreCollision(colliders[static_cast<size_t>(i)], colliders[static_cast<size_t>(gp)]);
  }
  // Both thighs leave the pelvis side by side.
  Physics::IgnoreCollision(colliders[static_cast<size_t>(B::HipL)], colliders[static_cast<size_t>(B::HipR)]);
  return bodies;
}

// Sizes the box from the feet up: at height 3.6, s is 2, the centre sits at y 1.8 and the box is
// 3.6 tall, spanning 0 to 3.6. The scale is worked into the numbers here, so `parent` should not
// carry the height scale itself.
BoxCollider* HumanoidRagdoll::AddBoundingBox(Transform& parent, const HumanoidParams& params,
                                             const std::array<RigidBody*, kHumanoidBoneCount>& parts) {
  auto* box = SceneObject::Create("BoundingBox", &parent);
  auto* c = box->AddComponent<BoxCollider>();
  float s = params.height / 1.8f;
  c->SetCenter(Vec3(0, 0.9f * s, 0));
  c->SetSize(Vec3(0.45f * params.bodyWidth, 1.8f, 0.4f * params.bodyWidth) * Vec3(s, s, s));
  // Null parts are skipped. Only colliders present on the parts at this moment are exempted, so
  // one added afterwards would need its own call.
  for (RigidBody* rb : parts)
    if (rb)
      for (auto* pc : rb->gameObject()->GetComponents<Collider>()) Physics::IgnoreCollision(c, pc);
  return c;
}

// Leaves the ragdoll, puppet, balance, bodies and joints of the rig empty. The skeleton has to be
// built before the mesh is attached, since the skin is bound to the bones found under the model.
HumanoidRig HumanoidRagdoll::BuildAnimated(Transform* parent, const Vec3& position, const HumanoidParams& params) {
  HumanoidRig rig;
  rig.root = SceneObject::Create("Humanoid", parent);
  rig.root->transform().SetPosition(position);
  rig.character = SceneObject::Create("Character", &rig.root->transform());
  rig.model = Humanoid::BuildSkeleton(&rig.character->transform(), params);
  rig.animator = rig.model->AddComponent<Animator>();
  rig.animator->SetController(HumanoidClips::Controller());
  auto* body = SceneObject::Create("Body", &rig.character->transform());
  rig.renderer = HumanoidMesh::Attach(*body, Humanoid::FindBones(rig.model->transform()), params);
  return rig;
}

HumanoidRig HumanoidRagdoll::Build(Transform* parent, const Vec3& position, const HumanoidParams& params,
                                   bool withMuscles) {
  HumanoidRig rig = BuildAnimated(parent, position, params);
  rig.ragdoll = SceneObject::Create("Ragdoll", &rig.root->transform());
  // The same factor as height / 1.8 for the skeleton; it is set before the bodies are made so that
  // colliders and bones match in size.
  rig.ragdoll->transform().SetLocalScale(Vec3(params.height / 1.8f));
  auto bones = Humanoid::FindBones(rig.model->transform());
  rig.bodies = BuildBodies(rig.ragdoll->transform(), bones, params, &rig.joints);
  // What is seen is the ragdoll: the skin follows the bodies, also a limb that came off.
  std::vector<Transform*> parts;
  for (RigidBody* b : rig.bodies) parts.push_back(&b->transform());
  // Replaces the skeleton bones that BuildAnimated bound. The parts come in the same index order,
  // so each still meets its own bind pose.
  rig.renderer->SetBones(parts);
  rig.renderer->rootBone = parts[0];
  // Without muscles the puppet and balance stay null, and callers must check for that; the skin
  // already follows the bare ragdoll.
  if (!withMuscles) return rig;
  rig.puppet = rig.ragdoll->AddComponent<Puppet>();
  rig.puppet->targetRoot = &rig.character->transform();
  for (int i = 0; i < kHumanoidBoneCount; ++i) {
    // The bone's parent index is passed as the muscle's parent, which holds only while muscles are
    // added one per bone in bone order. The root goes in with a null joint.
    int m = rig.puppet->AddMuscle(rig.bodies[static_cast<size_t>(i)], rig.joints[static_cast<size_t>(i)],
                                  bones[static_cast<size_t>(i)], Humanoid::Bones()[static_cast<size_t>(i)].parent);
    // Arms swing through strikes far from their pose; trunk, head and legs tell a fall.
    auto b = static_cast<B>(i);
    bool arm = b == B::ShoulderL || b == B::ElbowL || b == B::WristL || b == B::ShoulderR || b == B::ElbowR ||
               b == B::WristR;
    rig.puppet->muscle(m).props.keepsBalance = !arm;
  }
  rig.balance = rig.ragdoll->AddComponent<PuppetBalance>();
  rig.balance->SetPuppet(rig.puppet);
  // Gets up with the humanoid clips; the character faces +x, which tells the chest's facing.
  rig.balance->animator = rig.animator;
  // The bone index doubles as the muscle index, relying on the order of the loop above.
  rig.balance->chestMuscle = static_cast<int>(B::Spine);
  Transform& chest = rig.bodies[static_cast<size_t>(B::Spine)]->transform();
  // Expresses the character's world-space forward in the chest's own space, while the chest still
  // sits on its bone. If both have the same rotation the result is (1, 0, 0); later the chest's
  // rotation times this vector gives the way it faces.
  rig.balance->chestForward = glm::inverse(chest.rotation()) * (rig.character->transform().rotation() * Vec3(1, 0, 0));
  return rig;
}

}  // namespace content
