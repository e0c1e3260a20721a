#pragma once
// The ad mediation stand-in: an SDK key, initialisation with its event, and app-open,
// interstitial, rewarded and banner ads by unit id with load, ready, show and the loaded /
// load-failed / displayed / display-failed / hidden / clicked / revenue-paid / reward events.
// Unlike the ad network, every event is raised on the main loop (at the services' step).
#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/services/AdFillModel.h"
#include "engine/services/AdFormat.h"
#include "engine/services/BannerPosition.h"
#include "engine/services/MediationAdInfo.h"

namespace engine {

class Services;

struct MediationFormatEvents {
  Event<const std::string&, const MediationAdInfo&> loaded;
  Event<const std::string&, const MediationErrorInfo&> loadFailed;
  Event<const std::string&, const MediationAdInfo&> displayed;
  Event<const std::string&, const MediationErrorInfo&, const MediationAdInfo&> displayFailed;
  Event<const std::string&, const MediationAdInfo&> hidden;
  Event<const std::string&, const MediationAdInfo&> clicked;
  Event<const std::string&, const MediationAdInfo&> revenuePaid;
  // Rewarded ads only.
  Event<const std::string&, const MediationReward&, const MediationAdInfo&> receivedReward;
};

class AdMediation {
 public:
  explicit AdMediation(Services& services);

  void SetSdkKey(std::string key);
  // Needs the key; the initialised event follows after the SDK's latency.
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }
  Event<const MediationSdkConfiguration&> sdkInitialized;

  MediationFormatEvents appOpen, interstitial, rewarded, banner;

  void LoadAppOpenAd(const std::string& unitId) { Load(AdFormat::AppOpen, unitId); }
  bool IsAppOpenAdReady(const std::string& unitId) const { return IsReady(AdFormat::AppOpen, unitId); }
  void ShowAppOpenAd(const std::string& unitId, const std::string& placement = {}) { Show(AdFormat::AppOpen, unitId, placement); }
  void LoadInterstitial(const std::string& unitId) { Load(AdFormat::Interstitial, unitId); }
  bool IsInterstitialReady(const std::string& unitId) const { return IsReady(AdFormat::Interstitial, unitId); }
  void ShowInterstitial(const std::string& unitId, const std::string& placement = {}) { Show(AdFormat::Interstitial, unitId, placement); }
  void LoadRewardedAd(const std::string& unitId) { Load(AdFormat::Rewarded, unitId); }
  bool IsRewardedAdReady(const std::string& unitId) const { return IsReady(AdFormat::Rewarded, unitId); }
  void ShowRewardedAd(const std::string& unitId, const std::string& placement = {}) { Show(AdFormat::Rewarded, unitId, placement); }
  // Drops the loaded, not yet shown ad of a full-screen unit (one too old to show), so the
  // next load fetches a fresh one.
  void DestroyAd(const std::string& unitId);

  // A banner loads as soon as it is created and shows once asked to.
  void CreateBanner(const std::string& unitId, BannerPosition position);
  void SetBannerExtraParameter(const std::string& unitId, const std::string& key, const std::string& value);
  void UpdateBannerPosition(const std::string& unitId, BannerPosition position);
  void SetBannerBackgroundColor(const std::string& unitId, const Color& color);
  void ShowBanner(const std::string& unitId);
  void HideBanner(const std::string& unitId);
  void DestroyBanner(const std::string& unitId);
  // The adaptive banner height in density-independent units for a width in the same units;
  // -1 means the full screen width.
  float AdaptiveBannerHeight(float widthDp = -1) const;

  // What the banner holds, for the game's own checks and tests.
  bool IsBannerShowing(const std::string& unitId) const;
  std::string BannerExtraParameter(const std::string& unitId, const std::string& key) const;
  BannerPosition BannerPositionOf(const std::string& unitId) const;
  Color BannerBackgroundColor(const std::string& unitId) const;

 private:
  enum class State { Idle, Loading, Ready, Showing };
  struct Unit {
    AdFormat format = AdFormat::Interstitial;
    State state = State::Idle;
  };
  struct Banner {
    BannerPosition position = BannerPosition::TopCenter;
    bool wanted = false;
    bool loaded = false;
    bool paid = false;
    Color background{0};
    std::map<std::string, std::string> extras;
  };
  void Load(AdFormat format, const std::string& unitId);
  bool IsReady(AdFormat format, const std::string& unitId) const;
  void Show(AdFormat format, const std::string& unitId, const std::string& placement);
  void LoadBanner(const std::string& unitId);
  void UpdateBanner(const std::string& unitId);
  MediationFormatEvents& EventsOf(AdFormat format);
  MediationAdInfo InfoFor(AdFormat format, const std::string& unitId, const std::string& placement) const;
  float BannerHeightPixels() const;

  Services& services_;
  AdFillModel fill_;
  std::string sdkKey_;
  bool initializing_ = false;
  bool initialized_ = false;
  std::map<std::string, Unit> units_;
  std::map<std::string, Banner> banners_;
};

}  // namespace engine
