/*
 * Simulates a mediation SDK on the services' timeline: a request changes the state kept for its
 * unit id, and timeline entries raise the events that tell the outcome. Full-screen units move
 * through the states in units_, while banners keep separate wanted and loaded flags in banners_
 * and reach the overlay through UpdateBanner. The fill model decides which loads and shows fail
 * and which shown ads pay. The key must be set before InitializeSdk, and full-screen loads fail
 * until the start has finished.
 */
#include "engine/services/AdMediation.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/ServiceTimeline.h"
#include "engine/services/Services.h"

namespace engine {

namespace {
constexpr double kBannerRetrySeconds = 10;
}  // namespace

AdMediation::AdMediation(Services& services) : services_(services), fill_(services) {}

void AdMediation::SetSdkKey(std::string key) { sdkKey_ = std::move(key); }

void AdMediation::InitializeSdk() {
  // Calls made during or after the start are ignored, so sdkInitialized is raised at most once.
  if (initializing_ || initialized_) return;
  if (sdkKey_.empty()) {
    Log::Error("ad mediation: no SDK key was set; the SDK does not start");
    return;
  }
  initializing_ = true;
  services_.timeline().Schedule(services_.settings().mediation.initLatency, [this] {
    initializing_ = false;
    initialized_ = true;
    sdkInitialized.Raise(MediationSdkConfiguration{true});
  });
}

// The default serves Interstitial; no public method passes Native.
MediationFormatEvents& AdMediation::EventsOf(AdFormat format) {
  switch (format) {
    case AdFormat::AppOpen: return appOpen;
    case AdFormat::Rewarded: return rewarded;
    case AdFormat::Banner: return banner;
    default: return interstitial;
  }
}

// Reads the settings at the time of the call. Show builds the info once and gives the same copy to
// each event of that showing, so they agree on revenue and placement.
MediationAdInfo AdMediation::InfoFor(AdFormat format, const std::string& unitId, const std::string& placement) const {
  MediationAdInfo info;
  info.adUnitId = unitId;
  info.adFormat = std::string(AdFormatKey(format));
  info.networkName = services_.settings().mediation.servingNetwork;
  info.placement = placement;
  info.revenue = services_.settings().ads.format(format).revenue;
  info.revenuePrecision = services_.settings().ads.precision;
  return info;
}

// --- Full-screen formats -----------------------------------------------------------------

void AdMediation::Load(AdFormat format, const std::string& unitId) {
  Unit& u = units_[unitId];
  if (u.state == State::Loading || u.state == State::Ready) return;  // one ad per unit at a time
  u.format = format;
  if (!initialized_) {
    // The unit's state is left as it was, so the same unit can be loaded again once the SDK has
    // started.
    services_.timeline().Schedule(0, [this, format, unitId] {
      EventsOf(format).loadFailed.Raise(unitId, MediationErrorInfo{-1, "the SDK is not initialised"});
    });
    return;
  }
  u.state = State::Loading;
  services_.timeline().Schedule(services_.settings().ads.format(format).loadLatency, [this, format, unitId] {
    Unit& u = units_[unitId];
    if (u.state != State::Loading) return;
    if (auto error = fill_.NextLoad(format)) {
      // Set before the event is raised, so that a listener can call Load again from loadFailed;
      // with Loading still set, that call would return without doing anything.
      u.state = State::Idle;
      EventsOf(format).loadFailed.Raise(unitId, MediationErrorInfo{error->code, error->message});
      return;
    }
    // Ready comes before the event, so that a listener can show the ad straight from loaded.
    u.state = State::Ready;
    EventsOf(format).loaded.Raise(unitId, InfoFor(format, unitId, {}));
  });
}

bool AdMediation::IsReady(AdFormat format, const std::string& unitId) const {
  auto it = units_.find(unitId);
  // The format has to match as well: a unit loaded as rewarded is not ready as an interstitial.
  // Using find keeps a mere question from creating a unit.
  return it != units_.end() && it->second.format == format && it->second.state == State::Ready;
}

// Passes three gates in turn: a ready ad, the fill model's answer and a free overlay. A refusal at
// one of them ends in displayFailed; otherwise the overlay's callbacks lead back to this unit's
// state and events.
void AdMediation::Show(AdFormat format, const std::string& unitId, const std::string& placement) {
  MediationAdInfo info = InfoFor(format, unitId, placement);
  auto failed = [this, format, unitId, info](int code, std::string message) {
    services_.timeline().Schedule(0, [this, format, unitId, info, code, message] {
      EventsOf(format).displayFailed.Raise(unitId, MediationErrorInfo{code, message}, info);
    });
  };
  if (!IsReady(format, unitId)) return failed(AdError::NotReady, "no ad is ready for this unit");
  Unit& u = units_[unitId];
  if (auto error = fill_.NextShow(format)) {
    // A failed show uses up the ad, so the unit needs a new load before it can be shown again.
    u.state = State::Idle;
    return failed(error->code, error->message);
  }
  const AdSettings& a = services_.settings().ads;
  AdOverlay::FullScreenAd view;
  // Without a placement the overlay gets the format key, such as "interstitial", while the info in
  // the events keeps the empty string.
  view.placement = placement.empty() ? std::string(AdFormatKey(format)) : placement;
  view.duration = a.duration;
  view.closeDelay = a.closeDelay;
  view.rewarded = format == AdFormat::Rewarded;
  view.grantsReward = a.rewardGranted;
  view.onReward = [this, unitId, info] {
    // The reward is read from the settings when it is earned, not when the ad is shown.
    const AdSettings& a = services_.settings().ads;
    MediationReward reward{a.rewardType, static_cast<int>(a.rewardAmount)};
    services_.timeline().Schedule(0, [this, unitId, info, reward] { rewarded.receivedReward.Raise(unitId, reward, info); });
  };
  view.onClicked = [this, format, unitId, info] {
    services_.timeline().Schedule(0, [this, format, unitId, info] { EventsOf(format).clicked.Raise(unitId, info); });
  };
  view.onClosed = [this, format, unitId, info] {
    // The unit is free before hidden is raised, so a listener can load the next ad from that
    // event.
    units_[unitId].state = State::Idle;
    services_.timeline().Schedule(0, [this, format, unitId, info] { EventsOf(format).hidden.Raise(unitId, info); });
  };
  if (!services_.overlay().ShowFullScreen(std::move(view))) {
    // The ad is lost here too: the unit goes to Idle, not back to Ready.
    u.state = State::Idle;
    return failed(AdError::AnotherAdShowing, "another full-screen ad is showing");
  }
  u.state = State::Showing;
  // Asked only after the overlay has taken the ad, so failed shows do not count towards the unpaid
  // ones.
  const bool pays = fill_.NextShownPays(format);
  services_.timeline().Schedule(0, [this, format, unitId, info, pays] {
    EventsOf(format).displayed.Raise(unitId, info);
    if (pays) EventsOf(format).revenuePaid.Raise(unitId, info);
  });
}

void AdMediation::DestroyAd(const std::string& unitId) {
  auto it = units_.find(unitId);
  // Only a Ready ad is dropped; a load under way or an ad on screen keeps its state.
  if (it != units_.end() && it->second.state == State::Ready) it->second.state = State::Idle;
}

// --- Banners -----------------------------------------------------------------------------

float AdMediation::AdaptiveBannerHeight(float widthDp) const {
  // A positive height in the settings replaces the adaptive rule.
  if (double h = services_.settings().ads.bannerHeightDp; h > 0) return static_cast<float>(h);
  // One unit is one pixel at 160 dpi. At 320 dpi the density is 2, so a screen 1440 pixels wide
  // has 720 units, which is below 728 and gives a height of 50.
  float density = Screen::dpi() / 160.0f;
  float w = widthDp < 0 ? static_cast<float>(Screen::width()) / density : widthDp;
  return w >= 728 ? 90.0f : 50.0f;
}

// A height of 50 units at 320 dpi makes 100 pixels.
float AdMediation::BannerHeightPixels() const { return AdaptiveBannerHeight(-1) * Screen::dpi() / 160.0f; }

void AdMediation::CreateBanner(const std::string& unitId, BannerPosition position) {
  // An id that already exists keeps its flags and extras; it only gets the new position and
  // another load.
  Banner& b = banners_[unitId];
  b.position = position;
  LoadBanner(unitId);
}

void AdMediation::LoadBanner(const std::string& unitId) {
  services_.timeline().Schedule(services_.settings().ads.format(AdFormat::Banner).loadLatency, [this, unitId] {
    auto it = banners_.find(unitId);
    // The banner may have been destroyed during the latency; its load then ends without an event.
    if (it == banners_.end()) return;
    if (auto error = fill_.NextLoad(AdFormat::Banner)) {
      banner.loadFailed.Raise(unitId, MediationErrorInfo{error->code, error->message});
      // Banners retry by themselves, as the real SDK's do.
      services_.timeline().Schedule(kBannerRetrySeconds, [this, unitId] {
        // By now the banner may be destroyed or loaded through another request. The count test
        // comes first because operator[] would bring a destroyed banner back.
        if (banners_.count(unitId) && !banners_[unitId].loaded) LoadBanner(unitId);
      });
      return;
    }
    it->second.loaded = true;
    // Each successful load can pay once, so a new ad makes the banner due for revenue again.
    it->second.paid = false;
    banner.loaded.Raise(unitId, InfoFor(AdFormat::Banner, unitId, {}));
    // Looks the id up afresh instead of using the iterator, since a listener of loaded may have
    // destroyed the banner.
    UpdateBanner(unitId);
  });
}

// Brings the overlay in line with the stored flags. A missing entry means the banner is gone,
// which is why DestroyBanner erases it before calling this.
void AdMediation::UpdateBanner(const std::string& unitId) {
  auto it = banners_.find(unitId);
  std::string overlayId = "mediation-banner-" + unitId;
  if (it == banners_.end()) {
    services_.overlay().RemoveBanner(overlayId);
    return;
  }
  Banner& b = it->second;
  // ShowBanner may come before the load has finished: it then only records the wish, and the
  // update at the end of the load puts the banner up.
  bool onScreen = b.wanted && b.loaded;
  services_.overlay().SetBanner(overlayId, onScreen, BannerHeightPixels(), [this, unitId] {
    MediationAdInfo info = InfoFor(AdFormat::Banner, unitId, {});
    services_.timeline().Schedule(0, [this, unitId, info] { banner.clicked.Raise(unitId, info); });
  });
  if (onScreen && !b.paid) {
    // Marked at once, so hiding and showing the same ad does not pay twice.
    b.paid = true;
    MediationAdInfo info = InfoFor(AdFormat::Banner, unitId, {});
    services_.timeline().Schedule(0, [this, unitId, info] { banner.revenuePaid.Raise(unitId, info); });
  }
}

void AdMediation::SetBannerExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) {
  // Unlike the other setters, this creates the entry, so parameters set before CreateBanner are
  // kept.
  banners_[unitId].extras[key] = value;
}

void AdMediation::UpdateBannerPosition(const std::string& unitId, BannerPosition position) {
  if (auto it = banners_.find(unitId); it != banners_.end()) it->second.position = position;
}

void AdMediation::SetBannerBackgroundColor(const std::string& unitId, const Color& color) {
  if (auto it = banners_.find(unitId); it != banners_.end()) it->second.background = color;
}

void AdMediation::ShowBanner(const std::string& unitId) {
  if (auto it = banners_.find(unitId); it != banners_.end()) {
    it->second.wanted = true;
    UpdateBanner(unitId);
  }
}

void AdMediation::HideBanner(const std::string& unitId) {
  if (auto it = banners_.find(unitId); it != banners_.end()) {
    it->second.wanted = false;
    UpdateBanner(unitId);
  }
}

void AdMediation::DestroyBanner(const std::string& unitId) {
  banners_.erase(unitId);
  UpdateBanner(unitId);
}

bool AdMediation::IsBannerShowing(const std::string& unitId) const {
  auto it = banners_.find(unitId);
  return it != banners_.end() && it->second.wanted && it->second.loaded;
}

std::string AdMediation::BannerExtraParameter(const std::string& unitId, const std::string& key) const {
  auto it = banners_.find(unitId);
  if (it == banners_.end()) return {};
  auto e = it->second.extras.find(key);
  return e == it->second.extras.end() ? std::string() : e->second;
}

BannerPosition AdMediation::BannerPositionOf(const std::string& unitId) const {
  auto it = banners_.find(unitId);
  // An unknown id reads as TopCenter, the same as the default of a new entry.
  return it == banners_.end() ? BannerPosition::TopCenter : it->second.position;
}

Color AdMediation::BannerBackgroundColor(const std::string& unitId) const {
  auto it = banners_.find(unitId);
  return it == banners_.end() ? Color(0) : it->second.background;
}

}  // namespace engine
