#pragma once
// Templates of the bars' buttons, for the screens that pool them.
#include "engine/assets/Prefab.h"
#include "engine/core/Math.h"

namespace content::play {

// The cell a live control button fills: a square tile with its name underneath.
inline const engine::Vec2 kControlButtonCell{116, 156};
// A live control-bar button: background, icon and name, a UIControlButtonV2 whose OnClick is
// bound to the button's click; named "Control_<action name>" once set up.
engine::Prefab ControlButtonTemplate();
// An item button of the tool panel: tile, icon, lock badge (off), a UIButtonSpawnObject whose
// Click is bound to the button's click.
engine::Prefab ToolItemTemplate();

}  // namespace content::play
