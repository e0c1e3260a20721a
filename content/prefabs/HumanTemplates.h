#pragma once
// The templates of the ragdoll humans on the procedural humanoid: a fighter of each team, the
// sturdier brawler of each team, the zombie and the plush monster, registered as
// "Sandbox/Human/<name>".
namespace content {

void RegisterHumanTemplates();

}  // namespace content
