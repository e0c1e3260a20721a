/*
 * Holds the table that turns a target's name into the function to run. The data assets share one
 * loader, so small lambdas bind the asset key; they capture nothing, which lets them convert to
 * plain function pointers.
 */
#include "FuzzTargets.h"

namespace fuzz {

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"prefs", PrefsTarget},
      {"userdata", UserDataTarget},
      {"config", [](const uint8_t* d, size_t n) { return DataTarget("config", d, n); }},
      {"soundprefab", [](const uint8_t* d, size_t n) { return DataTarget("SoundPrefab", d, n); }},
      {"buildsettings", [](const uint8_t* d, size_t n) { return DataTarget("BuildSettings", d, n); }},
      {"pooltemplates", [](const uint8_t* d, size_t n) { return DataTarget("PoolTemplates", d, n); }},
      {"actions", [](const uint8_t* d, size_t n) { return DataTarget("Actions/Delete", d, n); }},
      {"inputscript", InputScriptTarget},
      {"services", ServicesTarget},
  };
  return targets;
}

// Null for an unknown name; otherwise a pointer into the static table.
const Target* FindTarget(const std::string& name) {
  for (auto& t : Targets())
    if (name == t.name) return &t;
  return nullptr;
}

}  // namespace fuzz
