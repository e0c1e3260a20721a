/*
 * Runs a muscle-driven humanoid through standing, walking, falling, dying, freezing, scaling and
 * losing an arm, and checks where its bodies end up. Stage sets up the floor and the rig, counts
 * losses and recoveries of balance, runs one frame and then moves the bodies onto their target. A
 * test disturbs the puppet, its behaviour or the character's root, steps the runtime, and reads
 * body positions, the balance state and the two counters. Bodies, muscles and bones share the
 * numbering of HumanoidBone, so one index serves for all three. Where a case needs a fresh puppet,
 * a new Stage is built inside the loop.
 */
#include <gtest/gtest.h>

#include "content/art/HumanoidRagdoll.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/Puppet.h"
#include "engine/ragdoll/PuppetBalance.h"
#include "support/TestRuntime.h"

using namespace engine;
using content::HumanoidBone;

namespace {

// A humanoid standing on a wide floor.
struct Stage {
  // Must stay the first member: members are built in order, so the runtime exists before the next
  // line creates a scene object, and it is destroyed last.
  testing_support::TestRuntime tr;
  SceneObject* ground = SceneObject::Create("Ground");
  content::HumanoidRig rig;
  int lost = 0, regained = 0;

  explicit Stage(const content::HumanoidParams& params = {}) {
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 20});
    // The box is 1 thick and centred at -0.5, which puts its top at y = 0, where the feet are
    // built.
    ground->transform().SetPosition({0, -0.5f, 0});
    rig = content::HumanoidRagdoll::Build(nullptr, {0, 0, 0}, params);
    // The handlers capture this, so a Stage must not be copied or moved. They are added before the
    // first frame so that a fall while the puppet settles is counted as well.
    rig.balance->onLoseBalance.Add([this] { ++lost; });
    rig.balance->onRegainBalance.Add([this] { ++regained; });
    tr.Frames(1);
    rig.puppet->MoveToTarget();
  }
  RigidBody* Body(HumanoidBone b) const { return rig.bodies[static_cast<size_t>(b)]; }
  // The bone's number doubles as its muscle index in the puppet.
  int Index(HumanoidBone b) const { return static_cast<int>(b); }
  Vec3 Pelvis() const { return Body(HumanoidBone::Root)->position(); }
  Vec3 Head() const { return Body(HumanoidBone::Head)->position(); }
};

// Gravity is off so that the box arrives at the height it was thrown from, and a slow throw hits
// the same spot as a fast one.
RigidBody* ThrowBox(const Vec3& from, const Vec3& velocity, float mass) {
  auto* box = SceneObject::Create("Box");
  box->transform().SetPosition(from);
  box->AddComponent<BoxCollider>()->SetSize(Vec3(0.4f));
  auto* rb = box->AddComponent<RigidBody>();
  rb->SetMass(mass);
  rb->SetUseGravity(false);
  rb->SetVelocity(velocity);
  return rb;
}

}  // namespace

TEST(Puppet, StandsBalancedForAMinuteWithoutDrifting) {
  Stage s;
  const Vec3 start = s.Pelvis();
  float worst = 0;
  for (int second = 0; second < 60; ++second) {
    s.tr.Seconds(1.0f);
    Vec3 d = s.Pelvis() - start;
    worst = std::max(worst, glm::length(Vec2(d.x, d.z)));
    ASSERT_EQ(s.rig.balance->state(), BalanceState::Balanced) << "at " << second << " s";
  }
  EXPECT_LT(worst, 0.2f);
  EXPECT_GT(s.Head().y, 1.45f);
  EXPECT_EQ(s.lost, 0);
}

TEST(Puppet, ThrownBoxKnocksItDownAndItGetsUpAgain) {
  Stage s;
  // The character's root rides on a body of its own, as a moving character's does.
  auto* mover = s.rig.character->AddComponent<RigidBody>();
  mover->SetKinematic(true);
  s.tr.Seconds(0.5f);
  // At 15 per second the box covers the 2 units to the body in about 0.13 s, well inside the half
  // second before the state is read.
  ThrowBox({-2.0f, 1.3f, 0}, {15, 0, 0}, 10);
  s.tr.Seconds(0.5f);
  EXPECT_EQ(s.rig.balance->state(), BalanceState::Unpinned);
  EXPECT_EQ(s.lost, 1);
  s.tr.Seconds(1.5f);
  EXPECT_LT(s.Pelvis().y, 0.5f) << "it fell";

  // Lying still, then the get-up blend, then balanced.
  bool sawGetUp = false;
  // GetUp is a passing state, so it is looked for after each frame; a check at the end would see
  // only Balanced. The wait is capped at 480 frames, and the assertion below catches running out
  // of them.
  for (int f = 0; f < 60 * 8 && s.rig.balance->state() != BalanceState::Balanced; ++f) {
    s.tr.Frames(1);
    sawGetUp |= s.rig.balance->state() == BalanceState::GetUp;
  }
  EXPECT_TRUE(sawGetUp);
  ASSERT_EQ(s.rig.balance->state(), BalanceState::Balanced);
  s.tr.Seconds(2.0f);
  EXPECT_EQ(s.rig.balance->state(), BalanceState::Balanced);
  EXPECT_GT(s.Head().y, 1.4f) << "standing again";
  // Still one after two further seconds, so neither the get-up nor the first moments of standing
  // count as another fall.
  EXPECT_EQ(s.lost, 1);
  EXPECT_EQ(s.regained, 1);
  // It stands where it fell: the target came with the ragdoll.
  EXPECT_GT(s.Pelvis().x, 0.3f);
  EXPECT_NEAR(s.Pelvis().x, mover->position().x, 0.2f);
}

// Without the resets a fallen puppet gets up by itself, as the thrown box test shows. Here the
// timer is set back before each of 360 frames, so the wait for getting up never completes.
TEST(Puppet, ResetUnpinnedTimerKeepsItDown) {
  Stage s;
  s.rig.balance->Unpin();
  for (int f = 0; f < 60 * 6; ++f) {
    for (PuppetBehaviour* b : s.rig.puppet->behaviours()) b->ResetUnpinnedTimer();
    s.tr.Frames(1);
  }
  EXPECT_EQ(s.rig.balance->state(), BalanceState::Unpinned);
  EXPECT_LT(s.Pelvis().y, 0.5f);
}

TEST(Puppet, FollowsTheWalkWhileItsRootIsMovedByVelocity) {
  Stage s;
  // Below full pinning the bodies may trail the animation, which is why the lag is measured
  // further down.
  s.rig.puppet->pinWeight = 0.8f;
  auto* mover = s.rig.character->AddComponent<RigidBody>();
  mover->SetMass(70);
  // The root may move along x and y but cannot turn or slip sideways, so the stride can be read
  // from the ankles' x alone.
  mover->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ);
  content::HumanoidRagdoll::AddBoundingBox(s.rig.character->transform(), {}, s.rig.bodies);
  s.rig.animator->Play("Walk");
  int crossings = 0;
  float lastSign = 0, worstLag = 0;
  for (int f = 0; f < 60 * 4; ++f) {
    Vec3 v = mover->velocity();
    // Only x is driven. The y speed is read back and handed on, so gravity and floor contact keep
    // working; writing 0 would cancel them each frame.
    mover->SetVelocity({1.5f, v.y, 0});
    s.tr.Frames(1);
    ASSERT_EQ(s.rig.balance->state(), BalanceState::Balanced) << "frame " << f;
    float stride = s.Body(HumanoidBone::AnkleL)->position().x - s.Body(HumanoidBone::AnkleR)->position().x;
    // Strides of 0.15 or less are ignored, so jitter while the feet pass each other is not counted
    // as steps. Strides of 0.3, 0.05, -0.02, 0.04, -0.2 make one crossing, not three.
    if (std::abs(stride) > 0.15f) {
      float sign = stride > 0 ? 1.0f : -1.0f;
      // lastSign is 0 until the first clear stride, so that stride sets the side without counting
      // as a change.
      crossings += lastSign != 0 && sign != lastSign;
      lastSign = sign;
    }
    // The first 31 frames are left out while the body gets up to speed from standing.
    if (f > 30)
      worstLag = std::max(worstLag, std::abs(s.Pelvis().x - s.rig.model->transform().Find("Root_M")->position().x));
  }
  // 240 frames at 1.5 per second make 6 units at 60 frames a second; the limit leaves one unit for
  // starting up.
  EXPECT_GT(mover->position().x, 5.0f);
  EXPECT_GE(crossings, 5) << "the feet take turns";
  EXPECT_LT(worstLag, 0.25f) << "the body keeps up with the animated pelvis";
}

TEST(Puppet, DeadGoesLimpAndMoveToTargetDoesNotStandTheCorpseUp) {
  Stage s;
  s.rig.puppet->SetState(PuppetState::Dead);
  s.tr.Seconds(0.5f);
  for (int i = 0; i < s.rig.puppet->muscleCount(); ++i) {
    // Limp takes both halves: no pull towards the animated pose in space, and no spring at the
    // joint. A muscle without a joint is checked for its pin weight alone.
    EXPECT_EQ(s.rig.puppet->EffectivePinWeight(i), 0) << i;
    if (auto* j = s.rig.puppet->muscle(i).joint.Get()) {
      EXPECT_EQ(j->angularXDrive().positionSpring, 0) << i;
    }
  }
  s.tr.Seconds(2.5f);
  EXPECT_LT(s.Pelvis().y, 0.5f);
  // A dead puppet ignores the move as far as standing goes: two frames later the pelvis is still
  // low.
  s.rig.puppet->MoveToTarget();
  s.tr.Frames(2);
  EXPECT_LT(s.Pelvis().y, 0.5f);

  // Brought back (a pooled character spawned again), it stands at once as a fresh spawn does.
  s.rig.puppet->SetState(PuppetState::Alive);
  // The state has to change first, since the same call on a dead puppet left it lying. Two frames
  // are far too few for a get-up, so a raised head means the bodies were placed on the pose
  // directly.
  s.rig.puppet->MoveToTarget();
  s.tr.Frames(2);
  EXPECT_GT(s.Head().y, 1.4f);
  s.tr.Seconds(1.0f);
  EXPECT_EQ(s.rig.balance->state(), BalanceState::Balanced);
  EXPECT_GT(s.Head().y, 1.4f);
}

// Dying while already unpinned must not leave the old balance state behind. Three frames after
// revival the puppet has to be Balanced, without passing through a get-up.
TEST(Puppet, RevivedAfterDyingOnTheGroundStartsBalanced) {
  Stage s;
  s.rig.balance->Unpin();
  s.tr.Seconds(1.0f);
  s.rig.puppet->SetState(PuppetState::Dead);
  s.tr.Seconds(1.0f);
  s.rig.puppet->SetState(PuppetState::Alive);
  s.rig.puppet->MoveToTarget();
  s.tr.Frames(3);
  EXPECT_EQ(s.rig.balance->state(), BalanceState::Balanced);
  EXPECT_GT(s.Head().y, 1.4f);
}

TEST(Puppet, KinematicModePutsBodiesExactlyOnThePose) {
  Stage s;
  s.rig.puppet->SetMode(PuppetMode::Kinematic);
  // An attack pose differs from the standing one, so bodies left where they stood would not match
  // the bones.
  s.rig.animator->Play("atk3");
  s.tr.Seconds(0.3f);
  auto bones = content::Humanoid::FindBones(s.rig.model->transform());
  for (int i = 0; i < content::kHumanoidBoneCount; ++i) {
    RigidBody* b = s.rig.bodies[static_cast<size_t>(i)];
    EXPECT_TRUE(b->isKinematic());
    Transform& t = b->transform();
    // The tolerances cover rounding only: kinematic bodies are placed on the bones, with no spring
    // lag to allow for.
    EXPECT_LT(glm::length(t.position() - bones[static_cast<size_t>(i)]->position()), 1e-4f) << i;
    EXPECT_LT(Math::Angle(t.rotation(), bones[static_cast<size_t>(i)]->rotation()), 0.05f) << i;
  }
  // The switch must be reversible: the bodies become dynamic again and keep their balance after
  // being carried through the attack.
  s.rig.puppet->SetMode(PuppetMode::Active);
  s.tr.Seconds(1.0f);
  EXPECT_FALSE(s.Body(HumanoidBone::Root)->isKinematic());
  EXPECT_EQ(s.rig.balance->state(), BalanceState::Balanced);
}

TEST(Puppet, DisconnectingAShoulderTakesTheArmOffWithItsHand) {
  Stage s;
  std::vector<int> cut;
  s.rig.puppet->muscleDisconnected.Add([&](int i) { cut.push_back(i); });
  s.rig.puppet->DisconnectMuscleRecursive(s.Index(HumanoidBone::ShoulderR), MuscleDisconnectMode::Explode);
  // The order counts too: the named muscle is reported first, then its children down to the hand.
  EXPECT_EQ(cut, (std::vector<int>{s.Index(HumanoidBone::ShoulderR), s.Index(HumanoidBone::ElbowR),
                                   s.Index(HumanoidBone::WristR)}));
  // Checked in both directions: the three reported muscles are disconnected, and the others must
  // still be connected.
  for (int i = 0; i < s.rig.puppet->muscleCount(); ++i)
    EXPECT_EQ(s.rig.puppet->IsConnected(i), std::find(cut.begin(), cut.end(), i) == cut.end()) << i;
  s.tr.Seconds(1.5f);
  Vec3 elbow = s.Body(HumanoidBone::ElbowR)->position();
  Vec3 wrist = s.Body(HumanoidBone::WristR)->position();
  EXPECT_LT(glm::length(wrist - elbow), 0.35f) << "the hand stays on the forearm";
  // A fixed point in the chest's own space, so it moves and turns with the body and the distance
  // to the arm stays meaningful if the chest sways.
  Vec3 socket = s.Body(HumanoidBone::Spine)->transform().TransformPoint({0, 0.17f, -0.19f});
  EXPECT_GT(glm::length(s.Body(HumanoidBone::ShoulderR)->position() - socket), 0.4f) << "the arm is off";
  // Losing one arm does not renumber the remaining muscles.
  EXPECT_EQ(s.rig.puppet->FindMuscle(s.Body(HumanoidBone::ShoulderL)), s.Index(HumanoidBone::ShoulderL));
  EXPECT_GT(s.Head().y, 1.4f) << "the rest still stands";
}

TEST(Puppet, RebuildAfterScalingKeepsItStanding) {
  Stage s;
  s.tr.Seconds(0.5f);
  // Grown as a syringe grows a character: both halves scaled, rebuilt, and the ragdoll switched
  // off for a frame.
  s.rig.character->transform().SetLocalScale(Vec3(1.5f));
  // Character and ragdoll are scaled by the same factor before Rebuild, so that target and bodies
  // have equal proportions when the joints are made again.
  s.rig.ragdoll->transform().SetLocalScale(Vec3(1.5f));
  s.rig.puppet->Rebuild();
  s.rig.ragdoll->SetActive(false);
  s.tr.Frames(1);
  s.rig.ragdoll->SetActive(true);
  s.tr.Seconds(5.0f);
  EXPECT_EQ(s.rig.balance->state(), BalanceState::Balanced);
  EXPECT_EQ(s.lost, 0);
  // The unscaled head stands at about 1.51, so at 1.5 times the size it should be near 2.265.
  EXPECT_NEAR(s.Head().y, 1.5f * 1.51f, 0.1f);
  EXPECT_LT(std::abs(s.Pelvis().x), 0.2f);
}

TEST(Puppet, FrozenBodiesStayPutUntilWoken) {
  Stage s;
  s.rig.puppet->SetState(PuppetState::Frozen);
  // The target moves 3 away while the puppet is frozen. The bodies must stay near x = 0 now and be
  // near x = 3 after waking, with no MoveToTarget call in between.
  s.rig.character->transform().SetPosition({3, 0, 0});
  s.tr.Seconds(2.0f);
  EXPECT_TRUE(s.Body(HumanoidBone::Root)->isKinematic());
  EXPECT_NEAR(s.Pelvis().x, 0, 1e-3f) << "a frozen puppet does not follow";
  s.rig.puppet->SetState(PuppetState::Alive);
  s.tr.Seconds(1.0f);
  EXPECT_FALSE(s.Body(HumanoidBone::Root)->isKinematic());
  EXPECT_NEAR(s.Pelvis().x, 3, 0.1f) << "woken on its target";
  EXPECT_EQ(s.rig.balance->state(), BalanceState::Balanced);
}

TEST(Puppet, PausedDragMovesTheWholeRagdollWithItsTargetRoot) {
  Stage s;
  s.tr.Seconds(0.5f);
  Vec3 head = s.Head(), pelvis = s.Pelvis();
  // With time stopped the simulation cannot carry the bodies to the new place, so it is
  // MoveToTarget that has to shift them.
  s.tr.rt().time().timeScale = 0;
  // A held part is dragged to a point: the target root moves by the same offset.
  Vec3 offset(2.0f, 1.5f, 0);
  s.rig.character->transform().SetPosition(s.rig.character->transform().position() + offset);
  s.rig.puppet->MoveToTarget();
  s.tr.Frames(10);
  EXPECT_LT(glm::length(s.Pelvis() - (pelvis + offset)), 0.02f);
  EXPECT_LT(glm::length(s.Head() - (head + offset)), 0.02f) << "the pose comes along";
  s.tr.rt().time().timeScale = 1;
  // Lowers the root by the 1.5 it was lifted while keeping the 2 sideways, so the feet are back at
  // floor height before the two seconds of running time.
  s.rig.character->transform().SetPosition(s.rig.character->transform().position() - Vec3(0, 1.5f, 0));
  s.rig.puppet->MoveToTarget();
  s.tr.Seconds(2.0f);
  EXPECT_EQ(s.rig.balance->state(), BalanceState::Balanced);
}

TEST(Puppet, CharacterFamiliesStandOnTheirOwnProportions) {
  for (auto params : {content::HumanoidParams::LogCreature(), content::HumanoidParams::GiantMonster(),
                      content::HumanoidParams::PlushMonster()}) {
    Stage s(params);
    s.tr.Seconds(5.0f);
    EXPECT_EQ(s.rig.balance->state(), BalanceState::Balanced) << params.height;
    // Head height scales with the body from 1.51 at a height of 1.8. A height of 3.6 would expect
    // 3.02, give or take 0.29.
    EXPECT_NEAR(s.Head().y, 1.51f * params.height / 1.8f, 0.08f * params.height) << params.height;
  }
}

TEST(Puppet, OnlyAHardEnoughHitKnocksItOver) {
  struct Case {
    float speed;
    bool falls;
  };
  for (Case c : {Case{2.0f, false}, Case{15.0f, true}}) {
    Stage s;
    s.rig.balance->knockOutDistance = 100;  // only the hit itself can unpin here
    s.tr.Seconds(0.3f);
    // Both boxes have time to arrive: the slow one needs about half a second for its 1 unit, and
    // the count is read after a full second.
    ThrowBox({-1.0f, 1.2f, 0}, {c.speed, 0, 0}, 10);
    s.tr.Seconds(1.0f);
    EXPECT_EQ(s.lost, c.falls ? 1 : 0) << c.speed << " m/s";
  }
}
