/*
 * Runs the hero's beam from charge to shutdown. ChargeVorsa, Vorsa and HideVorsa switch poses,
 * effects and the line, while isVorsa decides whether LateUpdate calls DoVorsa to aim the beam and
 * deal damage. Vorsa does not set isVorsa itself, so showing the beam and making it hurt are
 * separate steps.
 */
#include "sandbox/objects/BrakkaObjector.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "sandbox/GameController.h"
#include "sandbox/objects/BodyPartInf.h"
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

void BrakkaObjector::Deactive() {
  // Either sign of a beam is enough, as the line can be showing while isVorsa is false. The test
  // comes before HideVorsa, which switches the line off.
  if (isVorsa || (lr && lr->enabled())) {
    isVorsa = false;
    HideVorsa();
    RestorePuppetMode();
  }
  HumanObjector::Deactive();
}

void BrakkaObjector::LateUpdate() {
  // The base update goes first, so the beam starts from where the hero ends up this frame.
  HumanObjector::LateUpdate();
  if (isVorsa) DoVorsa();
}

void BrakkaObjector::DoVorsa() {
  engine::Transform* from = startVorsaTrans.Get();
  if (!from) return;
  if (startEffect) startEffect->transform().SetPosition(from->position());
  engine::QueryFilter filter;
  filter.layerMask = GameController::instance ? GameController::instance->bodyPartLayer : 0;
  // The beam leaves from the hands: the hero's own parts are behind its origin, not targets.
  const engine::RaycastHit* first = nullptr;
  BodyPartInf* part = nullptr;
  auto hits = engine::Physics::SphereCastAll(from->position(), kVorsaRadius, from->forward(), vorsaRange, filter);
  // Takes the first hit that is not the hero's own. A hit without a BodyPartInf still stops the
  // beam but takes no damage. `first` points into `hits`, which must therefore outlive it.
  for (const auto& hit : hits) {
    BodyPartInf* p = hit.collider->gameObject()->GetComponent<BodyPartInf>();
    if (p && p->GetObjector() == this) continue;
    first = &hit;
    part = p;
    break;
  }
  if (lr) {
    // Nothing ahead: the beam runs out to its reach rather than stay where it last was.
    if (lr->positionCount() < 2) lr->SetPositionCount(2);
    lr->SetPosition(0, from->position());
    lr->SetPosition(1, first ? first->point : from->position() + from->forward() * vorsaRange);
  }
  if (!first) return;
  if (hitEffect) hitEffect->transform().SetPosition(first->point);
  // Dealt on every LateUpdate while the beam touches a part, so total damage grows with the number
  // of frames.
  if (part) part->OnGetDmg(stat.atk);
  if (hitEffect && !hitEffect->isPlaying()) hitEffect->Play();
}
