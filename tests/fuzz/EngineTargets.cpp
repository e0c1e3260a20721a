// The engine's loaders: preferences, input scripts, service settings.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "FuzzFiles.h"
#include "FuzzTargets.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/services/ServiceSettings.h"
#include "engine/storage/PrefsStore.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// The script's entries written back as a script.
std::string WriteScript(const std::vector<engine::ScriptEntry>& entries) {
  using A = engine::ScriptEntry::Action;
  // A position is written as a two-element array, x before y.
  auto point = [](engine::Vec2 p) { return nlohmann::json::array({p.x, p.y}); };
  nlohmann::json out = nlohmann::json::array();
  for (auto& e : entries) {
    nlohmann::json j = {{"at", e.at}};
    // Each action writes only the fields it uses. SameEntries compares all of them, so a field the
    // parser fills but this leaves out shows up as a change.
    switch (e.action) {
      case A::Tap: j["tap"] = point(e.a); break;
      case A::Down: j["down"] = point(e.a); break;
      case A::Move: j["move"] = point(e.a); break;
      case A::Up: j["up"] = point(e.a); break;
      // The braces give an array of three, not an object, because the elements are not all pairs
      // that begin with a string.
      case A::Pinch: j["pinch"] = {point(e.a), point(e.b), e.scale}; break;
      case A::Click:
        j["click"] = e.name;
        // Written only when true; a click without the key has to read back as false.
        if (e.optional) j["optional"] = true;
        break;
      case A::Key: j["key"] = e.name; break;
      case A::Quit: j["quit"] = true; break;
    }
    out.push_back(j);
  }
  return out.dump(1);
}

// Times and scales are compared exactly, with no tolerance, so a number that loses digits in the
// text counts as a change. A NaN would too, since it never equals itself.
bool SameEntries(const std::vector<engine::ScriptEntry>& a, const std::vector<engine::ScriptEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].action != b[i].action || a[i].at != b[i].at || a[i].a != b[i].a || a[i].b != b[i].b ||
        a[i].scale != b[i].scale || a[i].name != b[i].name || a[i].optional != b[i].optional)
      return false;
  return true;
}

}  // namespace

// A refusal passes if it gives a reason. An accepted script is written out and parsed again, and
// both lists of entries must match.
std::string InputScriptTarget(const uint8_t* data, size_t size) {
  std::vector<engine::ScriptEntry> first;
  std::string error;
  if (!engine::InputScript::Parse(Text(data, size), "fuzz", first, error))
    return error.empty() ? "refused a script without saying why" : std::string{};
  std::vector<engine::ScriptEntry> second;
  std::string text = WriteScript(first);
  if (!engine::InputScript::Parse(text, "fuzz", second, error)) return "a written script does not parse: " + error;
  if (!SameEntries(first, second)) return "a script changed when written out: " + text;
  return {};
}


std::string PrefsTarget(const uint8_t* data, size_t size) {
  engine::Log::SetQuiet(true);
  fs::path file = FreshScratch() / "prefs.json";
  WriteFile(file, Text(data, size));
  engine::PrefsStore first(file);
  for (auto& [key, value] : first.All().items()) {
    // Every key is read as all three types whatever it holds; the results are dropped, because the
    // getters only have to cope with a value of another type.
    first.GetInt(key, 0);
    first.GetFloat(key, 0);
    first.GetString(key, "");
  }
  if (!first.Save()) return "saving loaded prefs failed";
  // Opened after the save, so it reads what the first store wrote and not the input.
  engine::PrefsStore second(file);
  if (second.All().dump() != first.All().dump())
    return "prefs changed through a save: " + first.All().dump() + " became " + second.All().dump();
  return {};
}


// Always returns an empty string: refused settings are no fault, and there is no second pass to
// compare with, so only a crash or an exception can show a problem.
std::string ServicesTarget(const uint8_t* data, size_t size) {
  engine::Log::SetQuiet(true);
  engine::ServiceSettings settings;
  settings.Apply(std::string(Text(data, size)), "fuzz");
  settings.SecretValues();
  return {};
}

}  // namespace fuzz
