#pragma once
// The depth bands of a play scene's background, back to front; the keys run on from Back.
enum class ParallaxName { Back = 0, Mid = 1, Front = 2 };
