#pragma once
// Registers every scene, template and data asset of the game with the engine.
namespace content {

void RegisterAll();
// The test-build switch: `forceTestBuild` (the --test-build option) turns it on; the value in
// force is logged.
void ApplyBuildSettings(bool forceTestBuild);

}  // namespace content
