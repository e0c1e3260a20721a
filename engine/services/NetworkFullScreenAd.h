#pragma once
// A loaded full-screen ad of the ad network stand-in: app-open, interstitial or rewarded. It
// shows once. Its callbacks arrive on the ad network's callback thread; listeners are read at
// the moment a callback fires, so one attached inside the load callback is in time.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/services/AdError.h"
#include "engine/services/AdFormat.h"
#include "engine/services/AdResponseInfo.h"
#include "engine/services/AdReward.h"
#include "engine/services/AdValue.h"

namespace engine {

class AdNetwork;
struct AdNetworkLink;

class NetworkFullScreenAd : public std::enable_shared_from_this<NetworkFullScreenAd> {
 public:
  struct Listener {
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onFailedToShow;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    std::function<void(const AdValue&)> onPaid;
  };

  NetworkFullScreenAd(std::shared_ptr<AdNetworkLink> link, AdFormat format, AdResponseInfo info, AdReward reward);

  AdFormat format() const { return format_; }
  const AdResponseInfo& responseInfo() const { return info_; }
  // Rewarded ads: what watching grants.
  const AdReward& reward() const { return reward_; }

  // Safe from any thread.
  void SetListener(Listener listener);
  Listener listener() const;
  bool CanShow() const;
  void Destroy();
  bool destroyed() const { return destroyed_; }

  // App-open and interstitial ads. `placement` is what the overlay writes under its title.
  // Called off the main loop, the show waits for the services' next step.
  void Show(std::string placement = {});
  // Rewarded ads: `onReward` (callback thread) once the ad has been watched to its end.
  void Show(std::function<void(const AdReward&)> onReward, std::string placement = {});

 private:
  friend class AdNetwork;
  std::shared_ptr<AdNetworkLink> link_;
  AdFormat format_;
  AdResponseInfo info_;
  AdReward reward_;
  mutable std::mutex mutex_;
  Listener listener_;
  std::atomic<bool> shown_{false};
  std::atomic<bool> destroyed_{false};
};

}  // namespace engine
