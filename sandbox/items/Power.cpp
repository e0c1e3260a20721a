/*
 * Holds the chosen power item's entry, passes its stats to the objector, and starts out
 * deactivated.
 */
#include "sandbox/items/Power.h"

#include "sandbox/GameData/PowerDataSO.h"
#include "sandbox/objects/Objector.h"

void Power::Awake() {
  instance = this;
  Deactive();
}

void Power::SetUp(ItemData* item) {
  powerData = dynamic_cast<PowerDataSO*>(item);
  if (objector && item) objector->stat = item->stat;
  isDeactive = false;
}

void Power::Deactive() { isDeactive = true; }
