#pragma once
// The sandbox's services that live for the whole run (game controller, save manager, pools).
// The loading scene makes them; a play scene opened directly (a test, --scene) makes them too.
namespace content {

void BuildSandboxServices();

}  // namespace content
