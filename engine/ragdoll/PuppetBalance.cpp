#include "engine/ragdoll/PuppetBalance.h"

#include <algorithm>

#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void PuppetBalance::OnEnable() {
  PuppetBehaviour::OnEnable();
  if (state_ == BalanceState::Balanced) SetBalanced();
}

void PuppetBalance::SetBalanced() {
  state_ = BalanceState::Balanced;
  if (Puppet* p = puppet()) {
    p->pinMultiplier = 1;
    p->muscleMultiplier = 1;
    p->targetFollowsRagdoll = false;
    p->SetPoseBlend({}, 1);
  }
}

void PuppetBalance::Unpin() {
  Puppet* p = puppet();
  if (!p || state_ == BalanceState::Unpinned) return;
  state_ = BalanceState::Unpinned;
  unpinnedTimer_ = 0;
  p->targetFollowsRagdoll = true;
  p->SetPoseBlend({}, 1);
  onLoseBalance.Raise();
}

bool PuppetBalance::LyingStill() const {
  Puppet* p = puppet();
  for (auto& m : p->muscles())
    if (m.connected && m.body && glm::length(m.body->velocity()) > stillSpeed) return false;
  return true;
}

void PuppetBalance::OnPuppetFixedStep(float dt) {
  Puppet* p = puppet();
  if (!p) return;
  // Only a live, physically driven puppet balances; anything else leaves the pins to it.
  bool active = p->state() == PuppetState::Alive && p->mode() == PuppetMode::Active;
  switch (state_) {
    case BalanceState::Balanced: {
      p->pinMultiplier = 1;
      p->muscleMultiplier = 1;
      if (!active || p->pinWeight <= 0) break;
      float allowed = knockOutDistance * pinWeightThreshold;
      for (int i = 0; i < p->muscleCount(); ++i) {
        const Muscle& m = p->muscles()[static_cast<size_t>(i)];
        if (!m.connected || !m.body || !m.props.keepsBalance || p->EffectivePinWeight(i) <= 0) continue;
        if (glm::length(m.body->position() - m.targetPosition) > allowed) {
          Unpin();
          break;
        }
      }
      break;
    }
    case BalanceState::Unpinned: {
      float fade = pinFadeOutTime > 0 ? dt / pinFadeOutTime : 1.0f;
      p->pinMultiplier = std::max(0.0f, p->pinMultiplier - fade);
      p->muscleMultiplier = std::max(unpinnedMuscleWeight, p->muscleMultiplier - fade);
      p->targetFollowsRagdoll = true;
      if (!active) break;
      if (LyingStill())
        unpinnedTimer_ += dt;
      else
        unpinnedTimer_ = 0;
      if (unpinnedTimer_ >= getUpDelay) {
        state_ = BalanceState::GetUp;
        getUp_ = 0;
        p->targetFollowsRagdoll = false;
        p->SetPoseBlend(p->CaptureRagdollPose(), 0);
      }
      break;
    }
    case BalanceState::GetUp: {
      if (!active) {
        Unpin();
        break;
      }
      getUp_ = getUpTime > 0 ? std::min(1.0f, getUp_ + dt / getUpTime) : 1.0f;
      float w = getUp_ * getUp_ * (3 - 2 * getUp_);
      p->SetPoseBlendWeight(w);
      p->pinMultiplier = w;
      p->muscleMultiplier = unpinnedMuscleWeight + (1 - unpinnedMuscleWeight) * w;
      if (getUp_ >= 1) {
        SetBalanced();
        onRegainBalance.Raise();
      }
      break;
    }
  }
}

void PuppetBalance::OnMuscleCollision(const MuscleCollision& c) {
  Puppet* p = puppet();
  if (!p || state_ != BalanceState::Balanced || !c.collision) return;
  // Its own parts rubbing do not knock it over.
  if (c.collision->rigidbody && p->FindMuscle(c.collision->rigidbody) >= 0) return;
  if (glm::length(c.collision->impulse) > collisionThreshold) Unpin();
}

}  // namespace engine
