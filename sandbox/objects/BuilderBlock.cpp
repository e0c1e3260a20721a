#include "sandbox/objects/BuilderBlock.h"

#include <cmath>

void BuilderBlock::Awake() {
  Objector::Awake();
  rb = OwnBody();
}

void BuilderBlock::SetUp(ItemData* item) {
  Objector::SetUp(item);
  builderData = dynamic_cast<BuilderData*>(item);
  if (rb) rb->SetKinematic(true);
  SetIsLockDrag(true);
}

void BuilderBlock::Active() {
  engine::Transform* parent = trans ? trans->parent() : nullptr;
  engine::Vec3 at = parent ? parent->position() : Position();
  // nearbyint rounds halves to even in the default rounding mode.
  engine::Vec3 snapped(std::nearbyint(at.x), std::nearbyint(at.y), 0);
  SetPosition(snapped);
  if (rb) {
    rb->SetPosition(snapped);
    rb->SetVelocity(engine::Vec3(0));
    rb->SetAngularVelocity(engine::Vec3(0));
  }
  if (trans) trans->SetLocalEulerAngles(RightRotate());
  gameObject()->SetActive(true);
}
