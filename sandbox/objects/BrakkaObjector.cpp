#include "sandbox/objects/BrakkaObjector.h"

#include "engine/core/SceneObject.h"
#include "sandbox/objects/CharacterAnimator.h"

void BrakkaObjector::ChargeVorsa() {
  if (CharacterAnimator* a = Animator()) a->SetAnim("atk3", nullptr);
  if (chargeEffect) chargeEffect->Play();
}

void BrakkaObjector::Vorsa() {
  if (CharacterAnimator* a = Animator()) a->SetAnim("laser", nullptr);
  if (chargeEffect) chargeEffect->Stop();
  if (startEffect) startEffect->Play();
  if (lr) lr->SetEnabled(true);
}

void BrakkaObjector::HideVorsa() {
  if (lr) lr->SetEnabled(false);
  for (auto* effect : {hitEffect.Get(), startEffect.Get()})
    if (effect) {
      effect->Stop();
      effect->Clear();
    }
}
