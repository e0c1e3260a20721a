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
      if (unpinnedTimer_ >= getUpDelay) StartGetUp();
      break;
    }
    case BalanceState::GetUp: {
      if (!active) {
        Unpin();
        break;
      }
      if (StepGetUp(dt)) {
        SetBalanced();
        onRegainBalance.Raise();
      }
      break;
    }
  }
}

namespace {
float SmoothStep(float t) {
  t = Math::Clamp01(t);
  return t * t * (3 - 2 * t);
}
}  // namespace

void PuppetBalance::StartGetUp() {
  Puppet* p = puppet();
  state_ = BalanceState::GetUp;
  getUp_ = 0;
  p->targetFollowsRagdoll = false;
  getUpClip_.clear();
  getUpLayer_ = -1;
  Animator* a = animator.Get();
  const AnimatorController* c = a ? a->controller() : nullptr;
  if (c && chestMuscle >= 0 && chestMuscle < p->muscleCount() && p->muscles()[static_cast<size_t>(chestMuscle)].body) {
    const Muscle& chest = p->muscles()[static_cast<size_t>(chestMuscle)];
    bool faceUp = (chest.body->transform().rotation() * chestForward).y >= 0;
    const std::string& clip = faceUp ? getUpFromBack : getUpFromFront;
    for (size_t l = 0; l < c->layers().size() && getUpLayer_ < 0; ++l)
      if (const AnimatorState* st = c->layers()[l].FindState(clip)) {
        getUpLayer_ = static_cast<int>(l);
        getUpLength_ = st->clip && st->speed > 0 ? st->clip->length() / st->speed : 0.0f;
      }
    if (getUpLayer_ >= 0) {
      getUpClip_ = clip;
      // The clip's first frame on the bones now, laid where and as the body lies, so the
      // blend from the lying pose bends limbs instead of dragging the body along the ground.
      a->Play(clip, getUpLayer_, 0);
      a->Evaluate(0);
      p->AlignTargetRoot(true);
    }
  }
  p->SetPoseBlend(p->CaptureRagdollPose(), 0);
}

bool PuppetBalance::StepGetUp(float dt) {
  if (!getUpClip_.empty()) return StepGetUpClip(dt);
  Puppet* p = puppet();
  getUp_ = getUpTime > 0 ? std::min(1.0f, getUp_ + dt / getUpTime) : 1.0f;
  float w = SmoothStep(getUp_);
  p->SetPoseBlendWeight(w);
  p->pinMultiplier = w;
  p->muscleMultiplier = unpinnedMuscleWeight + (1 - unpinnedMuscleWeight) * w;
  return getUp_ >= 1;
}

bool PuppetBalance::StepGetUpClip(float dt) {
  Puppet* p = puppet();
  Animator* a = animator.Get();
  if (!a || a->GetCurrentStateName(getUpLayer_) != getUpClip_) {
    // Played to its end and moved on: up.
    if (a && getUp_ + dt >= getUpBlendTime + getUpLength_ - 0.1f) return true;
    // Something else took the animator over (or it went): blend from here to whatever plays.
    getUpClip_.clear();
    getUp_ = 0;
    p->SetPoseBlend(p->CaptureRagdollPose(), 0);
    return StepGetUp(dt);
  }
  getUp_ += dt;
  if (getUp_ < getUpBlendTime) {
    // Held on the first frame while the lying pose blends into it; the muscles firm up, the
    // pins stay off so nothing is hauled through the air.
    a->Play(getUpClip_, getUpLayer_, 0);
    float w = SmoothStep(getUp_ / getUpBlendTime);
    p->SetPoseBlendWeight(w);
    p->pinMultiplier = 0;
    p->muscleMultiplier = unpinnedMuscleWeight + (1 - unpinnedMuscleWeight) * w;
    return false;
  }
  p->SetPoseBlendWeight(1);
  p->muscleMultiplier = 1;
  p->pinMultiplier = getUpPinTime > 0 ? SmoothStep((getUp_ - getUpBlendTime) / getUpPinTime) : 1.0f;
  return a->GetNormalizedTime(getUpLayer_) >= 1 && p->pinMultiplier >= 1;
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
