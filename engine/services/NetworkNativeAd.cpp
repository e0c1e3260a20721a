/*
 * Serves a loaded native ad whose parts the game lays out. All the Register...Object calls share
 * one path, where the first accepted one with a network present reports the impression; clicks go
 * out through the network's Dispatch. A paid handler has to be set before that first registration
 * to be handed over with it.
 */
#include "engine/services/NetworkNativeAd.h"

#include "engine/core/SceneObject.h"
#include "engine/services/AdNetwork.h"

namespace engine {

NetworkNativeAd::NetworkNativeAd(std::shared_ptr<AdNetworkLink> link, NativeAdListener listener, AdResponseInfo info)
    : link_(std::move(link)),
      listener_(std::move(listener)),
      info_(std::move(info)),
      icon_(AdImage::Checker(64, 0x2d6cdf, 0xf2c94c)),
      logo_(AdImage::Checker(16, 0xffffff, 0x808080)) {}

bool NetworkNativeAd::Register(SceneObject* object) {
  if (!object || !object->IsAlive() || destroyed_) return false;
  AdNetwork* network = link_->network;
  // The network is tested first, so a registration without one leaves impressed_ unset and a later
  // one can still count. The exchange lets just one caller through.
  if (network && !impressed_.exchange(true)) {
    std::function<void(const AdValue&)> onPaid;
    {
      std::lock_guard lock(mutex_);
      onPaid = onPaid_;
    }
    network->NativeImpression(shared_from_this(), onPaid, listener_.onImpression);
  }
  return true;
}

bool NetworkNativeAd::RegisterIconObject(SceneObject* o) { return Register(o); }
bool NetworkNativeAd::RegisterAdChoicesLogoObject(SceneObject* o) { return Register(o); }
bool NetworkNativeAd::RegisterHeadlineObject(SceneObject* o) { return Register(o); }
bool NetworkNativeAd::RegisterAdvertiserObject(SceneObject* o) { return Register(o); }
bool NetworkNativeAd::RegisterBodyObject(SceneObject* o) { return Register(o); }
bool NetworkNativeAd::RegisterCallToActionObject(SceneObject* o) { return Register(o); }

void NetworkNativeAd::SetPaidHandler(std::function<void(const AdValue&)> onPaid) {
  std::lock_guard lock(mutex_);
  onPaid_ = std::move(onPaid);
}

void NetworkNativeAd::PerformClick() {
  AdNetwork* network = link_->network;
  if (!network || destroyed_) return;
  auto l = listener_;
  // The listener is captured by value, so the task doesn't need the ad to be alive; one task keeps
  // the three events in order.
  network->Dispatch([l] {
    if (l.onClicked) l.onClicked();
    if (l.onOpening) l.onOpening();
    if (l.onClosed) l.onClosed();
  });
}

void NetworkNativeAd::Destroy() {
  destroyed_ = true;
  std::lock_guard lock(mutex_);
  onPaid_ = {};
}

}  // namespace engine
