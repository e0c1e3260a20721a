/*
 * Animates its object's scale by unscaled time. Enabling captures the current scale as the rest
 * value, so disabling mid-pop jumps to the end, or the next enable would capture a half-grown
 * scale.
 */
#include "engine/ui/EnablePop.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void EnablePop::OnEnable() {
  restScale_ = transform().localScale();
  elapsed_ = 0;
  playing_ = true;
  Apply(0);
}

void EnablePop::OnDisable() {
  if (playing_) Apply(1);
  playing_ = false;
}

void EnablePop::Apply(float t) {
  // Ease out with a small overshoot: the pop.
  float k = 1.70158f;
  float u = t - 1;
  // At t = 0, u is -1 and e is 0; at t = 1, e is 1.
  float e = 1 + (k + 1) * u * u * u + k * u * u;
  float s = startScale + (1 - startScale) * e;
  transform().SetLocalScale(restScale_ * Vec3(s, s, 1));
  if (fade)
    if (auto* g = gameObject()->GetComponent<CanvasGroup>()) g->alpha = Math::Clamp01(t * 2);
}

void EnablePop::Update() {
  if (!playing_) return;
  elapsed_ += Time::unscaledDeltaTime();
  float t = duration > 0 ? Math::Clamp01(elapsed_ / duration) : 1.0f;
  Apply(t);
  if (t >= 1) playing_ = false;
}

}  // namespace engine
