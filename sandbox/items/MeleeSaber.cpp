/*
 * Switches a saber's trigger objects on and off and turns their touches into strikes. Claiming
 * shows the blade and dropping hides it. Touches go straight to the inherited Strike, without the
 * speed threshold an edge collision must pass.
 */
#include "sandbox/items/MeleeSaber.h"

#include "engine/core/Log.h"
#include "sandbox/objects/DragableObj.h"

void MeleeSaber::Active() { Objector::Active(); }

void MeleeSaber::ShowBlade(bool on) {
  for (auto& o : triggerObjs)
    if (o) o->SetActive(on);
}

void MeleeSaber::ActiveToggle() {
  engine::Log::Debug("active toggle saber");
  isActived = !isActived;
  ShowBlade(isActived);
}

void MeleeSaber::OnClaimed(DynamicObject* holder) {
  MeleeWeapon::OnClaimed(holder);
  engine::Log::Debug("isUsing ", isUsing ? "True" : "False");
  ShowBlade(true);
}

void MeleeSaber::OnDropped() {
  MeleeWeapon::OnDropped();
  engine::Log::Debug("isUsing ", isUsing ? "True" : "False");
  ShowBlade(false);
}

void MeleeSaber::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  // The touched collider's position serves as the hit point, since this call brings no contact
  // point.
  if (auto* drag = other->gameObject()->GetComponent<DragableObj>()) Strike(drag, other->transform().position());
}
