#include "engine/ragdoll/PuppetBalance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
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
      // Measured at the ragdoll's own size: a giant's hands lag further in metres.
      float allowed = knockOutDistance * pinWeightThreshold * std::fabs(p->transform().lossyScale().y);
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
  if (p->state() != PuppetState::Alive || p->mode() != PuppetMode::Active) return;
  // Its own parts rubbing do not knock it over.
  if (c.collision->rigidbody && p->FindMuscle(c.collision->rigidbody) >= 0) return;
  float mass = 0;
  for (auto& m : p->muscles())
    if (m.connected) mass += m.mass;
  if (mass > 0 && glm::length(c.collision->impulse) / mass > collisionThreshold) Unpin();
}

}  // namespace engine
