#include "engine/services/InGameAdPlacement.h"

#include "engine/core/Runtime.h"
#include "engine/services/InGameAds.h"
#include "engine/services/Services.h"

namespace engine {

InGameAdPlacement::InGameAdPlacement() : creative_(AdImage::Checker(64, 0xf2c94c, 0x2d6cdf)) {}

void InGameAdPlacement::Click() {
  if (auto* s = Runtime::Current().FindSystem<Services>()) s->inGameAds().OpenBrowser();
}

}  // namespace engine
