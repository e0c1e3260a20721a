#pragma once
// Builders of a play scene's interface, one per screen; the game root's builder calls the others
// and links what they return. Each builds under `canvas` (the play scene's screen canvas, laid
// out from the 1920x1080 landscape reference).
#include "engine/ui/RectTransform.h"

class UIGame;
class UIPlay;
class UIControlAction;
class UITool;
class UIClearScene;

namespace content::play {

// The catalogue: the category column, the sliding list with its row and item templates, the
// control-mode panel with its button template, the item title and the follow-camera button.
UIPlay* BuildPlayScreen(engine::RectTransform* canvas);
// The holder of the selected character (first-version bar included).
UIControlAction* BuildControlAction(engine::RectTransform* canvas);
// The option bar on the right edge; its buttons reach the play screen, the tool panel and the
// clear dialog through their instances at click time.
void BuildOptionBar(engine::RectTransform* canvas, UIPlay* play);
UITool* BuildToolPanel(engine::RectTransform* canvas);
UIClearScene* BuildClearDialog(engine::RectTransform* canvas);
// The whole interface of a play scene: canvas, the game root with its screens and popups,
// banner placeholders. Called by the play scenes' builders.
UIGame* BuildGameInterface();

}  // namespace content::play
