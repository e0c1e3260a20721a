#include "app/AppHooks.h"

#include "engine/ui/UiSystem.h"

namespace app {

// Modules add their part here as they arrive (the renderer its capture, the interface toolkit
// its element lookup, storage and services their set-up).
AppHooks MakeAppHooks() {
  AppHooks hooks;
  hooks.locateElement = engine::UiSystem::LocateElement;
  return hooks;
}

}  // namespace app
