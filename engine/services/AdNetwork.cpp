/*
 * Simulates an ad network whose callbacks arrive on a thread of their own. Loads wait on the
 * timeline, and their results, like the events of ads on screen, collect in outbox_ through
 * Dispatch. Pump hands them to the callback thread and blocks until they have run, so the game's
 * callbacks and the main loop take turns. Ads and banner views get link_ rather than a plain
 * pointer to the network, and the destructor clears the pointer inside it.
 */
#include "engine/services/AdNetwork.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/tasks/MainThreadExecutor.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/ServiceTimeline.h"
#include "engine/services/Services.h"

namespace engine {

namespace {
// A name not listed here gives Unknown rather than an error.
AdValuePrecision PrecisionOf(const std::string& name) {
  if (name == "estimated") return AdValuePrecision::Estimated;
  if (name == "publisher") return AdValuePrecision::PublisherProvided;
  if (name == "precise") return AdValuePrecision::Precise;
  return AdValuePrecision::Unknown;
}
}  // namespace

AdNetwork::AdNetwork(Services& services)
    : services_(services),
      executor_(services.mainThread()),
      link_(std::make_shared<AdNetworkLink>()),
      fill_(services),
      thread_(std::make_unique<AdCallbackThread>()) {
  link_->network = this;
}

AdNetwork::~AdNetwork() {
  // The thread is joined first, so no callback is still running when the link is cleared.
  thread_.reset();
  link_->network = nullptr;
}

void AdNetwork::Initialize(std::function<void(const AdNetworkInitStatus&)> done) {
  services_.timeline().Schedule(services_.settings().adNetwork.initLatency, [this, done = std::move(done)] {
    initialized_ = true;
    AdNetworkInitStatus status;
    status.adapters[services_.settings().adNetwork.servingNetwork] = "ready";
    // The status is copied into the closure, because done runs later on the callback thread.
    Dispatch([done, status] {
      if (done) done(status);
    });
  });
}

void AdNetwork::RunOnMainThread(std::function<void()> work) { executor_.Post(std::move(work)); }

// Only queues the callback, from whichever thread calls it; nothing runs until Pump.
void AdNetwork::Dispatch(std::function<void()> callback) {
  std::lock_guard lock(outboxMutex_);
  outbox_.push_back(std::move(callback));
}

void AdNetwork::Pump() {
  // A callback that shows or loads only queues work for later steps, so a few rounds drain it.
  for (int round = 0; round < 8; ++round) {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(outboxMutex_);
      // The batch is taken out under the lock and run without it. A callback that calls Dispatch
      // would otherwise block on the mutex while this thread waits for that callback.
      batch.swap(outbox_);
    }
    // Callbacks queued during the last round stay in outbox_ for the next call.
    if (batch.empty()) return;
    // A single thread takes them in turn, so listeners get events in the order they were
    // dispatched.
    for (auto& cb : batch) thread_->Post(std::move(cb));
    thread_->WaitIdle();
  }
}

// On the main thread the work is done before this returns; from a callback it is left to the
// timeline.
void AdNetwork::OnMain(std::function<void()> work) {
  if (executor_.IsMainThread())
    work();
  else
    services_.timeline().Schedule(0, std::move(work));
}

AdResponseInfo AdNetwork::InfoFor(const std::string& unitId) {
  AdResponseInfo info;
  info.networkName = services_.settings().adNetwork.servingNetwork;
  info.adUnitId = unitId;
  // Each call takes a new number, so two loads of the same unit get different ids, such as
  // response-1 and response-2.
  info.responseId = "response-" + std::to_string(++responseSerial_);
  return info;
}

AdValue AdNetwork::ValueOf(AdFormat format) const {
  const AdSettings& a = services_.settings().ads;
  AdValue v;
  // Micros are millionths of the currency unit: 0.0125 becomes 12500. Rounding matters because the
  // product can land just below the whole number, and a plain cast would then lose one.
  v.valueMicros = static_cast<int64_t>(std::llround(a.format(format).revenue * 1e6));
  v.currencyCode = a.currency;
  v.precision = PrecisionOf(a.precision);
  return v;
}

// --- Full-screen ads ---------------------------------------------------------------------

void AdNetwork::LoadAppOpen(const std::string& unitId, FullScreenLoaded done) {
  LoadFullScreen(AdFormat::AppOpen, unitId, std::move(done));
}
void AdNetwork::LoadInterstitial(const std::string& unitId, FullScreenLoaded done) {
  LoadFullScreen(AdFormat::Interstitial, unitId, std::move(done));
}
void AdNetwork::LoadRewarded(const std::string& unitId, FullScreenLoaded done) {
  LoadFullScreen(AdFormat::Rewarded, unitId, std::move(done));
}

// The three full-screen formats share this path. The outcome is decided when the latency has
// passed, and done gets either an ad without an error or a null ad with one.
void AdNetwork::LoadFullScreen(AdFormat format, const std::string& unitId, FullScreenLoaded done) {
  // Off the main loop this runs only inside a callback, while the main loop waits for it.
  const double latency = services_.settings().ads.format(format).loadLatency;
  services_.timeline().Schedule(latency, [this, format, unitId, done = std::move(done)] {
    auto error = fill_.NextLoad(format);
    std::shared_ptr<NetworkFullScreenAd> ad;
    if (!error) {
      const AdSettings& a = services_.settings().ads;
      ad = std::make_shared<NetworkFullScreenAd>(link_, format, InfoFor(unitId),
                                                 AdReward{a.rewardType, a.rewardAmount});
    }
    Dispatch([done, ad, error] {
      if (done) done(ad, error);
    });
  });
}

// Reports a refusal through onFailedToShow, whether it comes from a used ad, the fill model or a
// busy overlay. Once accepted, the ad's events travel from the overlay's callbacks through
// Dispatch to its listener.
void AdNetwork::ShowFullScreen(const std::shared_ptr<NetworkFullScreenAd>& ad,
                               std::function<void(const AdReward&)> onReward, std::string placement) {
  auto failed = [this, ad](AdError e) {
    Dispatch([ad, e] {
      // The listener is fetched when the callback runs, so one set after the show was requested
      // still gets the event.
      auto l = ad->listener();
      if (l.onFailedToShow) l.onFailedToShow(e);
    });
  };
  // exchange sets the mark and returns the old value in one step, so only one of two calls gets
  // past. The mark stays even if a later check fails, so that ad cannot be tried again.
  if (ad->destroyed_ || ad->shown_.exchange(true)) return failed({AdError::AlreadyUsed, "the ad was already shown or destroyed"});
  if (auto e = fill_.NextShow(ad->format_)) return failed(*e);

  const AdSettings& a = services_.settings().ads;
  AdOverlay::FullScreenAd view;
  view.placement = placement.empty() ? std::string(AdFormatKey(ad->format_)) : std::move(placement);
  view.duration = a.duration;
  view.closeDelay = a.closeDelay;
  view.rewarded = ad->format_ == AdFormat::Rewarded;
  view.grantsReward = a.rewardGranted;
  // The closures share ownership of the ad, so it lives as long as the overlay holds them, even if
  // the game drops its own pointer.
  view.onReward = [this, ad, onReward] {
    Dispatch([ad, onReward] {
      if (onReward) onReward(ad->reward());
    });
  };
  view.onClicked = [this, ad] {
    Dispatch([ad] {
      if (auto l = ad->listener(); l.onClicked) l.onClicked();
    });
  };
  view.onClosed = [this, ad] {
    Dispatch([ad] {
      if (auto l = ad->listener(); l.onClosed) l.onClosed();
    });
  };
  if (!services_.overlay().ShowFullScreen(std::move(view)))
    return failed({AdError::AnotherAdShowing, "another full-screen ad is showing"});
  AdValue value = ValueOf(ad->format_);
  // Comes after the overlay has accepted the ad, since the call itself counts a shown ad.
  const bool pays = fill_.NextShownPays(ad->format_);
  // One callback reports all three events, so they reach the listener in this order with no other
  // callback in between.
  Dispatch([ad, value, pays] {
    auto l = ad->listener();
    if (l.onOpened) l.onOpened();
    if (l.onImpression) l.onImpression();
    if (pays && l.onPaid) l.onPaid(value);
  });
}

// --- Banners -----------------------------------------------------------------------------

BannerSize AdNetwork::AdaptiveBannerSize(int widthDp) const {
  float density = Screen::dpi() / 160.0f;
  BannerSize s;
  // At 480 dpi the density is 3, so a screen 1080 pixels wide gives 360 units.
  s.widthDp = widthDp == BannerSize::kFullWidth ? static_cast<int>(std::lround(Screen::width() / density)) : widthDp;
  if (double h = services_.settings().ads.bannerHeightDp; h > 0) {
    s.heightDp = static_cast<int>(std::lround(h));
  } else {
    float screenHeightDp = static_cast<float>(Screen::height()) / density;
    // A screen 1920 pixels high at 480 dpi has 640 units, which falls in the middle range and
    // gives 50.
    s.heightDp = screenHeightDp <= 400 ? 32 : (screenHeightDp > 720 ? 90 : 50);
  }
  return s;
}

std::shared_ptr<NetworkBannerView> AdNetwork::CreateBanner(const std::string& unitId, BannerSize size,
                                                           BannerPosition position) {
  // The full-width marker is turned into a real width before the view is made; the height stays as
  // the caller gave it.
  if (size.widthDp == BannerSize::kFullWidth) size.widthDp = AdaptiveBannerSize(size.widthDp).widthDp;
  return std::make_shared<NetworkBannerView>(link_, unitId, size, position, Screen::dpi() / 160.0f, ++bannerSerial_);
}

void AdNetwork::LoadBanner(const std::shared_ptr<NetworkBannerView>& banner) {
  // Off the main loop this runs only inside a callback, while the main loop waits for it.
  const double latency = services_.settings().ads.format(AdFormat::Banner).loadLatency;
  services_.timeline().Schedule(latency, [this, banner] {
    // Tested before NextLoad, so a banner destroyed during the latency neither counts as a load
    // nor gets a callback.
    if (banner->destroyed_) return;
    auto error = fill_.NextLoad(AdFormat::Banner);
    if (error) {
      Dispatch([banner, e = *error] {
        if (auto l = banner->listener(); l.onLoadFailed) l.onLoadFailed(e);
      });
      return;
    }
    {
      // Held only for this write, so the banner's mutex is free again before the calls below.
      std::lock_guard lock(banner->mutex_);
      banner->info_ = InfoFor(banner->unitId_);
    }
    banner->loaded_ = true;
    // Each successful load owes one impression, which UpdateBanner reports once the banner is on
    // screen, now or after a later show.
    banner->impressionDue_ = true;
    Dispatch([banner] {
      if (auto l = banner->listener(); l.onLoaded) l.onLoaded();
    });
    // Called after onLoaded is queued, so the listener hears of the load before the impression.
    UpdateBanner(banner);
  });
}

void AdNetwork::UpdateBanner(const std::shared_ptr<NetworkBannerView>& banner) {
  AdOverlay& overlay = services_.overlay();
  if (banner->destroyed_) {
    overlay.RemoveBanner(banner->overlayId_);
    return;
  }
  bool onScreen = banner->loaded_ && banner->visible_;
  // The overlay keeps the click handler, and a shared pointer in it would keep the banner alive
  // too. A click that comes after the banner is gone does nothing.
  std::weak_ptr<NetworkBannerView> weak = banner;
  overlay.SetBanner(banner->overlayId_, onScreen, banner->HeightInPixels(), [this, weak] {
    if (auto b = weak.lock()) ClickBanner(b);
  });
  if (onScreen && banner->impressionDue_) {
    // Cleared at once, so hiding and showing the banner again does not report the same load twice.
    banner->impressionDue_ = false;
    AdValue value = ValueOf(AdFormat::Banner);
    Dispatch([banner, value] {
      auto l = banner->listener();
      if (l.onImpression) l.onImpression();
      if (l.onPaid) l.onPaid(value);
    });
  }
}

// No page opens on a click here, so opened and closed follow it directly in the same callback.
void AdNetwork::ClickBanner(const std::shared_ptr<NetworkBannerView>& banner) {
  Dispatch([banner] {
    auto l = banner->listener();
    if (l.onClicked) l.onClicked();
    if (l.onOpened) l.onOpened();
    if (l.onClosed) l.onClosed();
  });
}

// --- Native ads --------------------------------------------------------------------------

void AdNetwork::LoadNative(const std::string& unitId, NativeAdListener listener) {
  // Off the main loop this runs only inside a callback, while the main loop waits for it.
  const double latency = services_.settings().ads.format(AdFormat::Native).loadLatency;
  services_.timeline().Schedule(latency, [this, unitId, listener = std::move(listener)] {
    auto error = fill_.NextLoad(AdFormat::Native);
    if (error) {
      Dispatch([listener, e = *error] {
        if (listener.onFailedToLoad) listener.onFailedToLoad(e);
      });
      return;
    }
    // The network keeps no pointer of its own: the closure holds the ad until onLoaded has run,
    // and after that it is up to the listener to keep it.
    auto ad = std::make_shared<NetworkNativeAd>(link_, listener, InfoFor(unitId));
    Dispatch([listener, ad] {
      if (listener.onLoaded) listener.onLoaded(ad);
    });
  });
}

void AdNetwork::NativeImpression(const std::shared_ptr<NetworkNativeAd>& ad, std::function<void(const AdValue&)> onPaid,
                                 std::function<void()> onImpression) {
  // The caller may be inside a callback, so the value is worked out on the main loop and the two
  // callbacks then go back through Dispatch.
  OnMain([this, ad, onPaid = std::move(onPaid), onImpression = std::move(onImpression)] {
    AdValue value = ValueOf(AdFormat::Native);
    // The ad is captured only to keep it alive until both callbacks have run.
    Dispatch([ad, onPaid, onImpression, value] {
      if (onImpression) onImpression();
      if (onPaid) onPaid(value);
    });
  });
}

}  // namespace engine
