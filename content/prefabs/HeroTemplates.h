#pragma once
// The templates of the human heroes on the procedural humanoid: the boss that aims and fires
// bursts, and the beam hero, registered as "Sandbox/Human/<name>".
namespace content {

void RegisterHeroTemplates();

}  // namespace content
