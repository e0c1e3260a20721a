#include "content/prefabs/ui/PlayInterface.h"

// Placeholder body; the game root's own builder replaces it.
UIGame* content::play::BuildGameInterface() { return nullptr; }
