#pragma once
// Where a banner sits on the screen. The overlay draws every banner as a strip at the top.
namespace engine {

enum class BannerPosition { Top, TopLeft, TopRight, TopCenter, Center, Bottom, BottomLeft, BottomRight, BottomCenter };

}  // namespace engine
