#include "sandbox/objects/Builder.h"

void Builder::Awake() {
  Objector::Awake();
  rb = OwnBody();
}

void Builder::SetUp(ItemData* item) {
  Objector::SetUp(item);
  builderData = dynamic_cast<BuilderData*>(item);
}
