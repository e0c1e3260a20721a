#pragma once
// The attribution stand-in: ad revenue records, appended to the analytics record under their
// own event name, with the calling thread like analytics events. Safe from any thread.
#include <string>

namespace engine {

class Services;

struct AdRevenueRecord {
  std::string source;  // which SDK earned it (one of the constants below, or the caller's)
  double revenue = 0;
  std::string currency;
  std::string network;
  std::string unit;
  std::string placement;

  static constexpr const char* kSourceMediation = "ad_mediation";
  static constexpr const char* kSourceAdNetwork = "ad_network";
  static constexpr const char* kSourceInGame = "in_game_ads";
};

class Attribution {
 public:
  static constexpr const char* kEventName = "attribution_ad_revenue";
  explicit Attribution(Services& services) : services_(services) {}
  void TrackAdRevenue(const AdRevenueRecord& record);

 private:
  Services& services_;
};

}  // namespace engine
