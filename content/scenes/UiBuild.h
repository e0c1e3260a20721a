#pragma once
// Small helpers for scene builders that lay out interface elements.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::ui {

// A screen-space canvas scaled from the portrait reference resolution.
engine::RectTransform* MakeCanvas(const std::string& name, int sortingOrder = 0);
engine::RectTransform* Element(const std::string& name, engine::RectTransform* parent, engine::Vec2 pos,
                               engine::Vec2 size);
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
