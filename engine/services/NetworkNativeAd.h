#pragma once
// A loaded native ad of the ad network stand-in: the parts the game lays out itself, and
// registration of the scene objects that show them. The first registration counts as the
// impression (and is paid). Callbacks arrive on the ad network's callback thread.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/services/AdError.h"
#include "engine/services/AdImage.h"
#include "engine/services/AdResponseInfo.h"
#include "engine/services/AdValue.h"

namespace engine {

class SceneObject;
class NetworkNativeAd;
struct AdNetworkLink;

struct NativeAdListener {
  std::function<void(std::shared_ptr<NetworkNativeAd>)> onLoaded;
  std::function<void(const AdError&)> onFailedToLoad;
  std::function<void()> onImpression;
  std::function<void()> onClicked;
  std::function<void()> onOpening;
  std::function<void()> onClosed;
};

class NetworkNativeAd : public std::enable_shared_from_this<NetworkNativeAd> {
 public:
  NetworkNativeAd(std::shared_ptr<AdNetworkLink> link, NativeAdListener listener, AdResponseInfo info);

  const AdImage& IconImage() const { return icon_; }
  // Empty when the ad has no ad-choices logo.
  const AdImage& AdChoicesLogo() const { return logo_; }
  const std::string& Headline() const { return headline_; }
  const std::string& Advertiser() const { return advertiser_; }
  const std::string& Body() const { return body_; }
  const std::string& CallToAction() const { return callToAction_; }
  double StarRating() const { return starRating_; }
  const std::string& Store() const { return store_; }
  const std::string& Price() const { return price_; }
  const AdResponseInfo& responseInfo() const { return info_; }

  // Each returns whether the object was taken as that part (a live object and a live ad).
  bool RegisterIconObject(SceneObject* object);
  bool RegisterAdChoicesLogoObject(SceneObject* object);
  bool RegisterHeadlineObject(SceneObject* object);
  bool RegisterAdvertiserObject(SceneObject* object);
  bool RegisterBodyObject(SceneObject* object);
  bool RegisterCallToActionObject(SceneObject* object);

  void SetPaidHandler(std::function<void(const AdValue&)> onPaid);
  // A tap on one of the registered parts: clicked, opening, then closed when the page closes.
  void PerformClick();
  void Destroy();
  bool destroyed() const { return destroyed_; }

 private:
  bool Register(SceneObject* object);
  std::shared_ptr<AdNetworkLink> link_;
  NativeAdListener listener_;
  AdResponseInfo info_;
  AdImage icon_, logo_;
  std::string headline_ = "Build Bigger Towers", advertiser_ = "Stand-in Studio",
              body_ = "A sample native ad from the stand-in network.", callToAction_ = "Install",
              store_ = "Store", price_ = "Free";
  double starRating_ = 4.5;
  mutable std::mutex mutex_;
  std::function<void(const AdValue&)> onPaid_;
  std::atomic<bool> impressed_{false};
  std::atomic<bool> destroyed_{false};
};

}  // namespace engine
