#include "content/prefabs/ui/PlayInterface.h"

// Placeholder body; the play screen's own builder replaces it.
UIPlay* content::play::BuildPlayScreen(engine::RectTransform*) { return nullptr; }
