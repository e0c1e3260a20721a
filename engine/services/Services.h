#pragma once
// The outside services of the game, as stand-ins that behave like the real SDKs as far as the
// game can see and never send anything off the machine: an ad network (callbacks on its own
// thread), an ad mediation SDK, in-game ad placements, analytics, remote configuration,
// attribution, the store's review flow and network reachability. One engine system owns them
// all; the app configures it once at start (settings, data directory, headless or not).
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/render/UiDrawList.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

class AdNetwork;
class AdMediation;
class AdOverlay;
class Analytics;
class Attribution;
class InGameAds;
class MainThreadExecutor;
class RemoteConfig;
class Runtime;
class ServiceRecordFile;
class ServiceTimeline;
class StoreReview;

class Services : public System {
 public:
  Services();
  ~Services() override;
  // After input (-100), so a tap on an ad is seen in the frame it happens.
  int Order() const override { return -90; }

  // The services of the current runtime.
  static Services& Get();

  // Settings, the data directory (analytics.jsonl goes there; empty: no file), and whether
  // the run is headless (full-screen ads then close by themselves at their end).
  void Configure(ServiceSettings settings, std::filesystem::path dataDir, bool headless);
  // Main thread. Changes take effect from the next request that reads them.
  ServiceSettings& settings() { return settings_; }
  const ServiceSettings& settings() const { return settings_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  bool headless() const { return headless_; }
  // Full-screen ads close at the end of their countdown (headless, or asked for).
  bool AutoClose() const { return headless_ || settings_.ads.autoClose; }

  // Seconds of real time since the services started, as of this frame; safe from any thread.
  double Now() const { return now_.load(); }
  // Wall-clock time that moves with the service clock (the manual clock in tests).
  std::chrono::system_clock::time_point UtcNow() const;
  NetworkReachability Reachability() const { return settings_.network; }
  bool applicationPaused() const { return paused_; }
  // Raised on the main loop when the application is paused (true) or resumed (false).
  Event<bool> applicationPause;

  AdNetwork& adNetwork() { return *adNetwork_; }
  AdMediation& mediation() { return *mediation_; }
  InGameAds& inGameAds() { return *inGameAds_; }
  Analytics& analytics() { return *analytics_; }
  Attribution& attribution() { return *attribution_; }
  RemoteConfig& remoteConfig() { return *remoteConfig_; }
  StoreReview& storeReview() { return *storeReview_; }
  AdOverlay& overlay() { return *overlay_; }
  ServiceTimeline& timeline() { return *timeline_; }
  ServiceRecordFile& records() { return *records_; }
  MainThreadExecutor& mainThread();
  // The draws behind fill rates (seeded from the settings); main thread.
  std::mt19937_64& random() { return random_; }

  // A pointer press in screen pixels (origin bottom left); true when an ad took it, and then
  // it must not reach the game.
  bool PointerDown(Vec2 pos);
  // While a full-screen ad shows, touches belong to it.
  bool IsBlockingInput() const;

  // The overlay of this frame (full-screen ad, banner strip, toast) on the overlay layer: an
  // overlay pass of the renderer, after the interface's.
  static constexpr int kOverlayPassOrder = 100;
  const UiDrawList& DrawList() const { return drawList_; }

  void OnBeginFrame() override;
  void OnRender() override;
  void OnApplicationPause(bool paused) override;

 private:
  Runtime* runtime_;
  ServiceSettings settings_;
  std::filesystem::path dataDir_;
  bool headless_ = true;
  bool paused_ = false;
  bool audioWasPaused_ = false;
  double startTime_ = 0;
  std::atomic<double> now_{0};
  std::chrono::system_clock::time_point utcStart_;
  std::mt19937_64 random_;
  std::unique_ptr<ServiceTimeline> timeline_;
  std::unique_ptr<ServiceRecordFile> records_;
  std::unique_ptr<AdOverlay> overlay_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<Attribution> attribution_;
  std::unique_ptr<RemoteConfig> remoteConfig_;
  std::unique_ptr<StoreReview> storeReview_;
  std::unique_ptr<AdNetwork> adNetwork_;
  std::unique_ptr<AdMediation> mediation_;
  std::unique_ptr<InGameAds> inGameAds_;
  UiDrawList drawList_;
};

}  // namespace engine
