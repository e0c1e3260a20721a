/*
 * Drives an Animator over a two-bone arm and checks the sampled pose, how often clip events fire,
 * which state triggers lead to, and what disabling does. Each test builds a Rig, adds clips as
 * states on layer 0 of its controller, then hands the controller to the animator. The first state
 * added is the one that starts playing, so the order of the AddState calls matters. Time moves
 * either through Evaluate directly or through the runtime's frames, and results are read from the
 * bone transforms and a Listener's count.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationEventHandlers.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// An arm of two bones under an animated object; clips name the bones.
struct Rig {
  // Declared first because members are initialised in order: the runtime must exist before the
  // objects below are created, and each bone needs its parent's transform.
  testing_support::TestRuntime tr;
  SceneObject* root = SceneObject::Create("Model");
  SceneObject* upper = SceneObject::Create("Upper", &root->transform());
  SceneObject* lower = SceneObject::Create("Lower", &upper->transform());
  Animator* animator = root->AddComponent<Animator>();
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Test");

  // This offset is in place before a test sets the controller, so y = -1 is the bind position that
  // tests expect back.
  Rig() { lower->transform().SetLocalPosition({0, -1, 0}); }

  // A clip that turns "Upper" about z from 0 to `degrees` over `length`.
  static std::shared_ptr<AnimationClip> Swing(const std::string& name, float length, bool loop, float degrees) {
    // Two keys give a steady turn: half way through a 1 s clip of 90 degrees the bone stands at
    // 45.
    auto c = std::make_shared<AnimationClip>(name, length, loop);
    c->AddRotationKey("Upper", 0, Vec3(0, 0, 0));
    c->AddRotationKey("Upper", length, Vec3(0, 0, degrees));
    return c;
  }
  // Turns the straight-down vector by the bone's local rotation and measures the signed angle
  // about +z, so the result has the same sign and size as the `degrees` given to Swing.
  float UpperAngle() const { return Math::SignedAngle(Vec3(0, -1, 0), upper->transform().localRotation() * Vec3(0, -1, 0), Vec3(0, 0, 1)); }
};

// Counts calls of one handler name.
class Listener : public Component {
 public:
  int calls = 0;
  std::string lastArgument;
  void Awake() override {
    // The trailing `this` names the component as the handler's owner, so the handler goes when the
    // component is destroyed. The lambda captures the same pointer and must not outlive it.
    AnimationEventHandlers::On(*gameObject()).Add("OnEvent", [this](const AnimationEvent& e) {
      ++calls;
      lastArgument = e.stringParameter;
    }, this);
  }
};

}  // namespace

TEST(Animator, SamplesKeysAndKeepsBindPoseOfBonesAClipDoesNotName) {
  Rig rig;
  auto swing = Rig::Swing("Swing", 1.0f, false, 90);
  auto still = std::make_shared<AnimationClip>("Still", 1.0f, true);
  // One key holds the value for the whole clip. It differs from the bind y of -1, so the test can
  // tell a clip's value from a bind value.
  still->AddPositionKey("Lower", 0, {0, -2, 0});
  rig.controller->AddState(0, "Swing", swing);
  rig.controller->AddState(0, "Still", still);
  rig.animator->SetController(rig.controller);

  rig.animator->Evaluate(0.5f);
  EXPECT_NEAR(rig.UpperAngle(), 45, 0.1);
  EXPECT_NEAR(rig.lower->transform().localPosition().y, -1, 1e-5);  // bind pose
  rig.animator->Evaluate(2.0f);                                      // a clip that does not loop holds its end
  EXPECT_NEAR(rig.UpperAngle(), 90, 0.1);

  // Play cuts over without a blend: only 0.01 s later the arm is already at 0, not part of the way
  // back from 90.
  rig.animator->Play("Still");
  rig.animator->Evaluate(0.01f);
  EXPECT_NEAR(rig.UpperAngle(), 0, 0.1) << "a bone the new clip does not name returns to its bind pose";
  EXPECT_NEAR(rig.lower->transform().localPosition().y, -2, 1e-5);
}

TEST(Animator, EventsFireOncePerPassWhateverTheFrameRate) {
  for (float fps : {240.0f, 60.0f, 24.0f, 13.0f, 10.0f}) {
    Rig rig;
    auto clip = Rig::Swing("Loop", 0.25f, true, 30);
    AnimationEvent hit;
    // The twelve firings fall at 0.1, 0.35 and so on up to 2.85 s, and the next would come at 3.1
    // s, so small rounding in the 3 s total cannot change the count.
    hit.time = 0.1f;
    hit.functionName = "OnEvent";
    hit.stringParameter = "hit";
    clip->AddEvent(hit);
    rig.controller->AddState(0, "Loop", clip);
    rig.animator->SetController(rig.controller);
    auto* listener = rig.root->AddComponent<Listener>();
    // 3 s is 12 passes; frames of 1/13 s and 1/10 s step over the event time.
    rig.tr.Seconds(3.0f, 1.0f / fps);
    EXPECT_EQ(listener->calls, 12) << fps << " fps";
    EXPECT_EQ(listener->lastArgument, "hit");
  }
  // One long step over several passes fires each pass.
  Rig rig;
  auto clip = Rig::Swing("Loop", 0.1f, true, 30);
  // An event at time 0 is due as a pass begins, so the first evaluation has to fire it although no
  // earlier time was crossed.
  clip->AddEvent({0.0f, "OnEvent"});
  rig.controller->AddState(0, "Loop", clip);
  rig.animator->SetController(rig.controller);
  auto* listener = rig.root->AddComponent<Listener>();
  rig.animator->Evaluate(0.35f);  // passes starting at 0, 0.1, 0.2, 0.3
  EXPECT_EQ(listener->calls, 4);
}

TEST(Animator, EventAtTheEndOfAOneShotClipFiresOnceAndNotAgainWhileHeld) {
  Rig rig;
  auto clip = Rig::Swing("Once", 0.5f, false, 30);
  // The event sits exactly on the clip's length, so the end point must count as part of the pass.
  // The clip is then held for about 1.5 s, which must add no calls.
  clip->AddEvent({0.5f, "OnEvent"});
  rig.controller->AddState(0, "Once", clip);
  rig.animator->SetController(rig.controller);
  auto* listener = rig.root->AddComponent<Listener>();
  rig.tr.Seconds(2.0f, 0.1f);
  EXPECT_EQ(listener->calls, 1);
  rig.animator->Play("Once");  // playing again is another pass
  rig.tr.Seconds(1.0f, 0.1f);
  EXPECT_EQ(listener->calls, 2);
}

TEST(Animator, TriggersBlendIntoStatesAndAttacksReturnToIdle) {
  Rig rig;
  auto idle = Rig::Swing("Idle", 1.0f, true, 0);
  auto walk = Rig::Swing("Walk", 1.0f, true, 0);
  // Idle and Walk turn the bone by 0 degrees, so any angle seen below comes from the strike.
  auto atk = Rig::Swing("atk1", 0.4f, false, 90);
  auto& c = *rig.controller;
  c.AddState(0, "Idle", idle);
  c.AddState(0, "Walk", walk);
  c.AddState(0, "atk1", atk);
  // Trigger transitions name no source state, so atk1 can be entered from Walk as well as from
  // Idle. The exit transition does name its source and leads from atk1 to Idle without a trigger.
  c.AddTriggerTransition(0, "Idle", "Idle");
  c.AddTriggerTransition(0, "Walk", "Walk");
  c.AddTriggerTransition(0, "atk1", "atk1", 0.1f);
  c.AddExitTransition(0, "atk1", "Idle", 0.1f);
  rig.animator->SetController(rig.controller);

  EXPECT_EQ(rig.animator->GetCurrentClipName(0), "") << "nothing plays before the first evaluation";
  rig.tr.Frames(1);
  EXPECT_EQ(rig.animator->GetCurrentClipName(0), "Idle");

  rig.animator->SetTrigger("Walk");
  rig.tr.Frames(1);
  EXPECT_EQ(rig.animator->GetCurrentClipName(0), "Walk") << "the state being blended into counts as playing";
  EXPECT_TRUE(rig.animator->IsInTransition(0));

  // A reset trigger does nothing; a trigger with no transition to take waits.
  rig.animator->SetTrigger("atk1");
  rig.animator->ResetTrigger("atk1");
  rig.animator->SetTrigger("Walk");  // already walking: no transition to itself
  rig.tr.Frames(5);
  EXPECT_EQ(rig.animator->GetCurrentClipName(0), "Walk");
  EXPECT_FALSE(rig.animator->IsInTransition(0));

  // The Walk trigger set while walking is still waiting. Left set, it could pull the animator out
  // of the strike as soon as atk1 made that transition possible.
  rig.animator->ResetTrigger("Walk");
  rig.animator->SetTrigger("atk1");
  rig.tr.Frames(1);
  EXPECT_EQ(rig.animator->GetCurrentClipName(0), "atk1");
  rig.tr.Seconds(0.2f);
  // Half way through the 0.4 s strike the clip alone would give about 45 degrees; the bound of 20
  // leaves room for the blend from Walk.
  EXPECT_GT(rig.UpperAngle(), 20) << "the strike is under way";
  rig.tr.Seconds(0.5f);
  EXPECT_EQ(rig.animator->GetCurrentClipName(0), "Idle");
  rig.tr.Seconds(0.2f);
  EXPECT_NEAR(rig.UpperAngle(), 0, 0.1) << "blended back to idle";
}

TEST(Animator, DisabledAnimatorNeitherMovesNorFires) {
  Rig rig;
  auto clip = Rig::Swing("Loop", 0.5f, true, 60);
  clip->AddEvent({0.25f, "OnEvent"});
  rig.controller->AddState(0, "Loop", clip);
  rig.animator->SetController(rig.controller);
  auto* listener = rig.root->AddComponent<Listener>();
  rig.tr.Frames(3);
  float angle = rig.UpperAngle();
  rig.animator->SetEnabled(false);
  rig.tr.Seconds(2.0f);
  EXPECT_EQ(listener->calls, 0);
  EXPECT_FLOAT_EQ(rig.UpperAngle(), angle);
  rig.animator->SetEnabled(true);
  // One whole 0.5 s pass crosses the event once wherever the clip picks up. A count of 1 therefore
  // also shows that the four passes missed while disabled were not caught up.
  rig.tr.Seconds(0.5f);
  EXPECT_EQ(listener->calls, 1);
}

TEST(Animator, HandlersGoWithTheirComponentAndMissingOnesAreReportedOnce) {
  Rig rig;
  auto clip = Rig::Swing("Loop", 0.2f, true, 60);
  clip->AddEvent({0.1f, "OnEvent"});
  rig.controller->AddState(0, "Loop", clip);
  rig.animator->SetController(rig.controller);
  auto* listener = rig.root->AddComponent<Listener>();
  rig.tr.Seconds(0.2f);
  EXPECT_EQ(listener->calls, 1);
  rig.tr.rt().DestroyImmediate(listener);
  // Capturing starts after the handler is gone. The next second holds five passes, each with an
  // unhandled event, yet only one report may appear.
  LogCapture log;
  rig.tr.Seconds(1.0f);
  int reports = 0;
  for (auto& line : log.Lines()) reports += line.text.find("'OnEvent' of clip 'Loop' has no handler") != std::string::npos;
  EXPECT_EQ(reports, 1);
}
