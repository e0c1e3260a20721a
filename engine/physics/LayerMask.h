#pragma once
// Layer names and bit masks over the 32 layers. Names come from content (Physics::SetLayerName
// or Physics::LoadLayerSettings); unknown names map to -1 and add nothing to a mask.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  LayerMask() = default;
  LayerMask(int mask) : value_(mask) {}
  operator int() const { return value_; }
  int value() const { return value_; }

  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static int GetMask(std::initializer_list<std::string_view> names);

 private:
  int value_ = 0;
};

namespace Layers {
inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;  // "Ignore Raycast": left out of the default ray mask
inline constexpr int kStabbing = 7;       // mask 128
inline constexpr int kDetachedPart = 13;
inline constexpr int kAll = ~0;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);
}  // namespace Layers

}  // namespace engine
