#pragma once
// The ad network stand-in: initialisation, app-open, interstitial, rewarded, banner and native
// ads with load, show, impression, paid, opened, closed and failure callbacks. As with the
// real SDK, every callback arrives on the network's own thread, never the main loop: the game
// hands the work over with RunOnMainThread. The services release queued callbacks at their
// step of the frame and wait for them, so runs stay deterministic.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/AdCallbackThread.h"
#include "engine/services/AdError.h"
#include "engine/services/AdFillModel.h"
#include "engine/services/AdFormat.h"
#include "engine/services/BannerPosition.h"
#include "engine/services/NetworkBannerView.h"
#include "engine/services/NetworkFullScreenAd.h"
#include "engine/services/NetworkNativeAd.h"

namespace engine {

class Services;
class MainThreadExecutor;
class AdNetwork;

// What the ads and banners hold of their network; empty once the network has gone.
struct AdNetworkLink {
  std::atomic<AdNetwork*> network{nullptr};
};

struct AdNetworkInitStatus {
  bool ready = true;
  std::map<std::string, std::string> adapters;  // adapter name -> state description
};

class AdNetwork {
 public:
  using FullScreenLoaded = std::function<void(std::shared_ptr<NetworkFullScreenAd>, std::optional<AdError>)>;

  explicit AdNetwork(Services& services);
  ~AdNetwork();  // joins the callback thread; callbacks not yet delivered are dropped

  void Initialize(std::function<void(const AdNetworkInitStatus&)> done);
  bool IsInitialized() const { return initialized_; }

  // Each answers after its format's load latency: an ad, or no ad and the error. From the main
  // loop or inside one of the network's callbacks (the main loop waits for those).
  void LoadAppOpen(const std::string& unitId, FullScreenLoaded done);
  void LoadInterstitial(const std::string& unitId, FullScreenLoaded done);
  void LoadRewarded(const std::string& unitId, FullScreenLoaded done);
  void LoadNative(const std::string& unitId, NativeAdListener listener);

  // The adaptive banner size for a width in density-independent units (kFullWidth: the
  // screen's width). Main thread.
  BannerSize AdaptiveBannerSize(int widthDp) const;
  std::shared_ptr<NetworkBannerView> CreateBanner(const std::string& unitId, BannerSize size, BannerPosition position);

  // The executor hand-off: `work` runs on the main loop at the start of a frame. Any thread.
  void RunOnMainThread(std::function<void()> work);
  std::thread::id callbackThreadId() const { return thread_->id(); }

  // Services' frame step: releases queued callbacks to the callback thread and waits for them.
  void Pump();

  // Internal, for the ad objects.
  void Dispatch(std::function<void()> callback);
  void ShowFullScreen(const std::shared_ptr<NetworkFullScreenAd>& ad,
                      std::function<void(const AdReward&)> onReward, std::string placement);
  void LoadBanner(const std::shared_ptr<NetworkBannerView>& banner);
  void UpdateBanner(const std::shared_ptr<NetworkBannerView>& banner);
  void ClickBanner(const std::shared_ptr<NetworkBannerView>& banner);
  void NativeImpression(const std::shared_ptr<NetworkNativeAd>& ad, std::function<void(const AdValue&)> onPaid,
                        std::function<void()> onImpression);
  // Runs `work` now on the main loop, else at the services' next step.
  void OnMain(std::function<void()> work);
  AdValue ValueOf(AdFormat format) const;
  Services& services() { return services_; }

 private:
  void LoadFullScreen(AdFormat format, const std::string& unitId, FullScreenLoaded done);
  AdResponseInfo InfoFor(const std::string& unitId);
  Services& services_;
  MainThreadExecutor& executor_;
  std::shared_ptr<AdNetworkLink> link_;
  AdFillModel fill_;
  std::atomic<bool> initialized_{false};
  std::atomic<int> responseSerial_{0};
  int bannerSerial_ = 0;
  std::mutex outboxMutex_;
  std::vector<std::function<void()>> outbox_;
  std::unique_ptr<AdCallbackThread> thread_;
};

}  // namespace engine
