#pragma once
// Pictures of the home screen and the popups, painted in code: each map's thumbnail in its
// palette, and the pointing hand of the tutorial pages.
#include <memory>

#include "engine/render/Sprite.h"

namespace content::art {

// A landscape thumbnail of map `mapId`'s palette: sky gradient, hills, a ground strip with its
// lip (grass day, desert, night city; ids past the last palette reuse them in turn).
std::shared_ptr<engine::Sprite> MakeMapThumbnail(int mapId, int width = 480, int height = 270);
// A pointing hand, index finger up, white so that an image's colour tints it.
std::shared_ptr<engine::Sprite> MakeHand(int size = 128);

}  // namespace content::art
