#include "frame/ads/MAXAdsManager.h"

void MAXAdsManager::Initialize() { initialized_ = true; }

bool MAXAdsManager::ShowAppOpenAd() { return false; }
