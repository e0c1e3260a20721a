#include "app/AppHooks.h"

namespace app {

// Modules add their part here as they arrive (the renderer its capture, the interface toolkit
// its element lookup, storage and services their set-up).
AppHooks MakeAppHooks() {
  AppHooks hooks;
  return hooks;
}

}  // namespace app
