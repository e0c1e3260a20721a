/*
 * Holds one loaded full-screen ad and hands its showing to the network on the main loop. Both Show
 * forms end in the same posted task, which shares ownership of the ad until it has run. Without a
 * network at call time, Show returns silently.
 */
#include "engine/services/NetworkFullScreenAd.h"

#include "engine/services/AdNetwork.h"

namespace engine {

NetworkFullScreenAd::NetworkFullScreenAd(std::shared_ptr<AdNetworkLink> link, AdFormat format, AdResponseInfo info,
                                         AdReward reward)
    : link_(std::move(link)), format_(format), info_(std::move(info)), reward_(std::move(reward)) {}

void NetworkFullScreenAd::SetListener(Listener listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

NetworkFullScreenAd::Listener NetworkFullScreenAd::listener() const {
  std::lock_guard lock(mutex_);
  return listener_;
}

bool NetworkFullScreenAd::CanShow() const { return !shown_ && !destroyed_ && link_->network; }

void NetworkFullScreenAd::Destroy() {
  destroyed_ = true;
  std::lock_guard lock(mutex_);
  listener_ = {};
}

// The explicitly typed empty function selects the rewarded overload; ads without a reward take the
// same path.
void NetworkFullScreenAd::Show(std::string placement) { Show(std::function<void(const AdReward&)>{}, std::move(placement)); }

void NetworkFullScreenAd::Show(std::function<void(const AdReward&)> onReward, std::string placement) {
  AdNetwork* network = link_->network;
  if (!network) return;
  auto self = shared_from_this();
  // The lambda is mutable so that the captured callback and placement can be moved on to
  // ShowFullScreen.
  network->OnMain([self, onReward = std::move(onReward), placement = std::move(placement)]() mutable {
    if (AdNetwork* n = self->link_->network) n->ShowFullScreen(self, std::move(onReward), std::move(placement));
  });
}

}  // namespace engine
