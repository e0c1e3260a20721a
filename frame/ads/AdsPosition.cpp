/*
 * The four accessors return references into one record shared through RunState, so callers write
 * by assignment and later reads see the last write.
 */
#include "frame/ads/AdsPosition.h"

#include "frame/telemetry/RunState.h"

namespace {
struct Positions {
  std::string banner, appOpen, interstitial, rewarded;
};
Positions& P() { return RunState<Positions>::Get(); }
}  // namespace

std::string& AdsPosition::positionBanner() { return P().banner; }
std::string& AdsPosition::positionAppOpen() { return P().appOpen; }
std::string& AdsPosition::positionInterstitial() { return P().interstitial; }
std::string& AdsPosition::positionRewarded() { return P().rewarded; }
