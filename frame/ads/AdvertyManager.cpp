#include "frame/ads/AdvertyManager.h"

void AdvertyManager::UpdateMainCamera() {}
