#pragma once
// Keeps a puppet on its feet and lets it fall and get up again. Balanced: pins and muscles at
// full weight. A hit whose impulse exceeds `collisionThreshold`, or a body pushed further from
// its target than `knockOutDistance` x `pinWeightThreshold` (of the muscles that keep balance),
// unpins it: the pins fade, the
// muscles go weak and the body falls while the target pose follows it. Once it has lain still
// for `getUpDelay` seconds it gets up: the target blends from the lying pose to the animation
// over `getUpTime` while the pins return, and it is balanced again.
#include "engine/core/Event.h"
#include "engine/ragdoll/Puppet.h"
#include "engine/ragdoll/PuppetBehaviour.h"

namespace engine {

enum class BalanceState { Balanced = 0, Unpinned = 1, GetUp = 2 };

class PuppetBalance : public PuppetBehaviour {
 public:
  BalanceState state() const { return state_; }

  float collisionThreshold = 60.0f;  // newton-seconds in one step
  float knockOutDistance = 0.45f;    // metres
  float pinWeightThreshold = 1.0f;
  float pinFadeOutTime = 0.12f;
  float unpinnedMuscleWeight = 0.3f;
  float stillSpeed = 0.35f;          // m/s: slower than this counts as lying still
  float getUpDelay = 1.5f;
  float getUpTime = 1.2f;

  Event<> onRegainBalance;
  Event<> onLoseBalance;

  // Knocks the puppet over now (as a hard hit would).
  void Unpin();
  void ResetUnpinnedTimer() override { unpinnedTimer_ = 0; }
  float unpinnedTimer() const { return unpinnedTimer_; }

  void OnPuppetFixedStep(float dt) override;
  void OnMuscleCollision(const MuscleCollision& collision) override;
  void OnEnable() override;

 private:
  void SetBalanced();
  bool LyingStill() const;
  BalanceState state_ = BalanceState::Balanced;
  float unpinnedTimer_ = 0;
  float getUp_ = 0;
};

}  // namespace engine
