#pragma once
// The ad formats the stand-ins serve; settings, callbacks and records name them by these.
#include <string_view>

namespace engine {

enum class AdFormat { AppOpen, Banner, Interstitial, Rewarded, Native };

inline constexpr AdFormat kAllAdFormats[] = {AdFormat::AppOpen, AdFormat::Banner,
                                             AdFormat::Interstitial, AdFormat::Rewarded,
                                             AdFormat::Native};

// The settings key of a format ("appOpen", "banner", "interstitial", "rewarded", "native").
inline std::string_view AdFormatKey(AdFormat f) {
  switch (f) {
    case AdFormat::AppOpen: return "appOpen";
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Native: return "native";
  }
  return "";
}

}  // namespace engine
