#pragma once
// Registers every scene, template and data asset of the game with the engine.
namespace content {

void RegisterAll();

}  // namespace content
