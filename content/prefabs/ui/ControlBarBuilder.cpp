#include "content/prefabs/ui/PlayInterface.h"

// Placeholder bodies; the bars' own builders replace them.
UIControlAction* content::play::BuildControlAction(engine::RectTransform*) { return nullptr; }
void content::play::BuildOptionBar(engine::RectTransform*, UIPlay*) {}
UITool* content::play::BuildToolPanel(engine::RectTransform*) { return nullptr; }
UIClearScene* content::play::BuildClearDialog(engine::RectTransform*) { return nullptr; }
