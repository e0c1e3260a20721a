#pragma once
// The game's state as JSON, written at exit for tests and tools to read: the active scene, the
// clocks, the physics world's step count and state hash, every scene object's pose and the stored
// preferences.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Runtime;
}

namespace app {

// `prefs` is every stored preference by key.
nlohmann::ordered_json CaptureState(engine::Runtime& runtime, const nlohmann::json& prefs);

// False with `error` set when the file cannot be written.
bool WriteJsonFile(const std::string& path, const nlohmann::ordered_json& json, std::string& error);

}  // namespace app
