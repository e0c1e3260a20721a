/*
 * Keeps a banner's state and passes the work on to the network behind link_. Show, Hide and
 * Destroy set their flag at once, then post UpdateBanner to the main loop, which gets the banner
 * itself rather than the change. The object must be owned by a shared_ptr, since the posted tasks
 * keep it alive.
 */
#include "engine/services/NetworkBannerView.h"

#include "engine/services/AdNetwork.h"

namespace engine {

NetworkBannerView::NetworkBannerView(std::shared_ptr<AdNetworkLink> link, std::string unitId, BannerSize size,
                                     BannerPosition position, float density, int id)
    : link_(std::move(link)),
      unitId_(std::move(unitId)),
      size_(size),
      position_(position),
      density_(density),
      overlayId_("network-banner-" + std::to_string(id)) {}

void NetworkBannerView::SetListener(Listener listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

NetworkBannerView::Listener NetworkBannerView::listener() const {
  // The copy lets a caller run the callbacks without holding mutex_.
  std::lock_guard lock(mutex_);
  return listener_;
}

AdResponseInfo NetworkBannerView::responseInfo() const {
  std::lock_guard lock(mutex_);
  return info_;
}

void NetworkBannerView::LoadAd() {
  AdNetwork* network = link_->network;
  if (!network || destroyed_) return;
  network->LoadBanner(shared_from_this());
}

void NetworkBannerView::Show() {
  visible_ = true;
  if (AdNetwork* network = link_->network) {
    auto self = shared_from_this();
    network->OnMain([self] {
      // The link is read again because the network may have gone between posting and running.
      if (AdNetwork* n = self->link_->network) n->UpdateBanner(self);
    });
  }
}

void NetworkBannerView::Hide() {
  visible_ = false;
  if (AdNetwork* network = link_->network) {
    auto self = shared_from_this();
    network->OnMain([self] {
      if (AdNetwork* n = self->link_->network) n->UpdateBanner(self);
    });
  }
}

void NetworkBannerView::Destroy() {
  // Only the first call gets past the exchange, so the listener is cleared and the update posted
  // once.
  if (destroyed_.exchange(true)) return;
  {
    std::lock_guard lock(mutex_);
    listener_ = {};
  }
  if (AdNetwork* network = link_->network) {
    auto self = shared_from_this();
    network->OnMain([self] {
      if (AdNetwork* n = self->link_->network) n->UpdateBanner(self);
    });
  }
}

}  // namespace engine
