#pragma once
// A banner of the ad network stand-in: created with a unit, a size and a position, then
// loaded, shown and hidden. Callbacks arrive on the ad network's callback thread. Its height
// in pixels is known at once from its size in density-independent units and the screen density.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/services/AdError.h"
#include "engine/services/AdResponseInfo.h"
#include "engine/services/AdValue.h"
#include "engine/services/BannerPosition.h"

namespace engine {

struct AdNetworkLink;

struct BannerSize {
  static constexpr int kFullWidth = -1;
  int widthDp = 320;
  int heightDp = 50;
};

class NetworkBannerView : public std::enable_shared_from_this<NetworkBannerView> {
 public:
  struct Listener {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onLoadFailed;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void()> onOpened;  // a click opened the ad's page
    std::function<void()> onClosed;  // the page was closed again
    std::function<void(const AdValue&)> onPaid;
  };

  NetworkBannerView(std::shared_ptr<AdNetworkLink> link, std::string unitId, BannerSize size,
                    BannerPosition position, float density, int id);

  void SetListener(Listener listener);
  Listener listener() const;
  // Requests an ad; the answer comes after the banner's load latency. Main loop or callbacks.
  void LoadAd();
  // Main loop (from elsewhere they wait for the services' next step).
  void Show();
  void Hide();
  void Destroy();

  float HeightInPixels() const { return static_cast<float>(size_.heightDp) * density_; }
  float WidthInPixels() const { return static_cast<float>(size_.widthDp) * density_; }
  BannerSize size() const { return size_; }
  BannerPosition position() const { return position_; }
  bool IsLoaded() const { return loaded_; }
  bool IsVisible() const { return visible_; }
  bool destroyed() const { return destroyed_; }
  AdResponseInfo responseInfo() const;
  const std::string& overlayId() const { return overlayId_; }

 private:
  friend class AdNetwork;
  std::shared_ptr<AdNetworkLink> link_;
  std::string unitId_;
  BannerSize size_;
  BannerPosition position_;
  float density_;
  std::string overlayId_;
  mutable std::mutex mutex_;
  Listener listener_;
  AdResponseInfo info_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> visible_{true};
  std::atomic<bool> destroyed_{false};
  bool impressionDue_ = false;  // main loop
};

}  // namespace engine
