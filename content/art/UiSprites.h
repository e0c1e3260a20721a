#pragma once
// The interface's shapes, drawn in code: white so that an image's colour tints them, with soft
// (anti-aliased) edges. Buttons and panels use the rounded tile sliced; its one-pixel rim is
// darker than its face, so a tinted button keeps a darker border.
#include <memory>

#include "engine/render/Sprite.h"

namespace content::art {

// A rounded rectangle for sliced images: corner radius `radius` pixels, a rim `rim` pixels wide
// at `rimShade` of the face's brightness.
std::shared_ptr<engine::Sprite> MakeRoundedTile(int radius = 24, int rim = 1, float rimShade = 0.7f);
// A filled disc.
std::shared_ptr<engine::Sprite> MakeDisc(int size = 64);
// A disc with a play triangle cut into it: the "watch an ad" badge of locked items and maps.
std::shared_ptr<engine::Sprite> MakeAdBadge(int size = 64);
// A five-pointed star, filled or as an outline.
std::shared_ptr<engine::Sprite> MakeStar(bool filled, int size = 96);
// A chevron pointing left (the list's slide arrow; rotated 180 degrees it points right).
std::shared_ptr<engine::Sprite> MakeChevron(int size = 64);
// A padlock.
std::shared_ptr<engine::Sprite> MakePadlock(int size = 64);

}  // namespace content::art
