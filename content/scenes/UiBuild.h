#pragma once
// Small helpers for scene builders that lay out interface elements.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::ui {

// A screen-space canvas scaled from the landscape reference resolution (1920x1080, width and
// height matched equally).
engine::RectTransform* MakeCanvas(const std::string& name, int sortingOrder = 0);
engine::RectTransform* Element(const std::string& name, engine::RectTransform* parent, engine::Vec2 pos,
                               engine::Vec2 size);
// Pins `rt` to a point of its parent (0..1 on each axis: {0, 1} is the top left corner) by its
// own matching point, so `pos` is the offset from that corner and the element stays on screen
// whatever the screen's shape.
engine::RectTransform* PinTo(engine::RectTransform* rt, engine::Vec2 corner);
// An element stretched over its parent, inset by `inset` canvas units.
engine::RectTransform* Stretched(const std::string& name, engine::RectTransform* parent, float inset = 0);
engine::Text* Label(const std::string& name, engine::RectTransform* parent, engine::Vec2 pos, engine::Vec2 size,
                    const std::string& text, int px, bool bold);
engine::Image* Panel(const std::string& name, engine::RectTransform* parent, engine::Vec2 pos, engine::Vec2 size,
                     const engine::Color& color);
// A bar: a dark track with a horizontally filled image inside; returns the fill.
engine::Image* ProgressBar(const std::string& name, engine::RectTransform* parent, engine::Vec2 pos,
                           engine::Vec2 size, const engine::Color& fillColor);
// The scene's camera looking down -z at the play plane, tagged as the main camera.
void MainCamera(const engine::Color& background);

}  // namespace content::ui
