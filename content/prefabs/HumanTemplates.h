#pragma once
// The templates of the ragdoll humans on the procedural humanoid: a fighter of each team, the
// sturdier brawler of each team, the zombie and the plush monster, registered as
// "Sandbox/Human/<name>".
#include <functional>
#include <string>

#include "content/art/HumanoidRagdoll.h"
#include "sandbox/objects/TeamName.h"

class HumanObjector;

namespace content {

enum class HumanKind { Human, Plush };

struct HumanSpec {
  std::string name;
  HumanKind kind = HumanKind::Human;
  TeamName team = TeamName::none;
  std::string holder;  // the attack holder's key
  HumanoidParams look;
  // A character of its own kind on the human's body: `make` adds its objector instead of the
  // plain human, `dress` finishes the template once the human is wired.
  std::function<HumanObjector*(engine::SceneObject& character)> make = {};
  std::function<void(const HumanoidRig& rig, HumanObjector& human)> dress = {};
};

// Registers the template "Sandbox/Human/<name>".
void RegisterHuman(HumanSpec spec);
void RegisterHumanTemplates();

}  // namespace content
