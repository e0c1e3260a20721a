#pragma once
// Keeps a puppet on its feet and lets it fall and get up again. Balanced: pins and muscles at
// full weight. It loses balance when a hit's impulse per kilogram of the puppet exceeds
// `collisionThreshold`, or when a body that keeps balance (trunk, head, legs) is pushed further
// from its target than `knockOutDistance` x `pinWeightThreshold`. Unpinned: the pins fade, the
// muscles go weak and the body falls while the target pose follows it. Once it has lain still
// for `getUpDelay` seconds it gets up. With an animator that has the get-up clips, the one for
// the way the chest faces (up: `getUpFromBack`, down: `getUpFromFront`) is laid onto the body
// as it lies; the target blends from the lying pose into the clip's first frame over
// `getUpBlendTime` with the pins still off, then the clip plays while the pins return over
// `getUpPinTime`, and it is balanced when the clip ends. Without them the target blends from
// the lying pose to the animation over `getUpTime` while the pins return.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/ragdoll/Puppet.h"
#include "engine/ragdoll/PuppetBehaviour.h"

namespace engine {

enum class BalanceState { Balanced = 0, Unpinned = 1, GetUp = 2 };

class PuppetBalance : public PuppetBehaviour {
 public:
  BalanceState state() const { return state_; }

  // A hit's impulse over the puppet's whole mass (the speed it would give the body), m/s.
  float collisionThreshold = 0.85f;
  float knockOutDistance = 0.45f;    // metres at the puppet object's scale 1
  float pinWeightThreshold = 1.0f;  // scales the knock-out distance (lower: falls sooner)
  float pinFadeOutTime = 0.12f;
  float unpinnedMuscleWeight = 0.3f;
  float stillSpeed = 0.35f;          // m/s: slower than this counts as lying still
  float getUpDelay = 1.5f;
  float getUpTime = 1.2f;

  Ref<Animator> animator;
  std::string getUpFromBack = "GetUpBack";
  std::string getUpFromFront = "GetUpFront";
  // The muscle whose body is the chest, and the way the chest faces in that body's own space.
  int chestMuscle = 0;
  Vec3 chestForward{0, 0, 1};
  float getUpBlendTime = 0.35f;
  float getUpPinTime = 0.8f;

  Event<> onRegainBalance;
  Event<> onLoseBalance;

  // Knocks the puppet over now (as a hard hit would).
  void Unpin();
  void ResetUnpinnedTimer() override { unpinnedTimer_ = 0; }
  float unpinnedTimer() const { return unpinnedTimer_; }

  void OnPuppetFixedStep(float dt) override;
  void OnMuscleCollision(const MuscleCollision& collision) override;
  void OnPuppetRevived() override { SetBalanced(); }
  void OnEnable() override;

 private:
  void SetBalanced();
  bool LyingStill() const;
  void StartGetUp();
  // True when the get-up is over.
  bool StepGetUp(float dt);
  bool StepGetUpClip(float dt);
  BalanceState state_ = BalanceState::Balanced;
  float unpinnedTimer_ = 0;
  float getUp_ = 0;
  std::string getUpClip_;  // the state playing the get-up, empty when blending to the animation
  int getUpLayer_ = -1;
  float getUpLength_ = 0;  // seconds the clip plays
};

}  // namespace engine
