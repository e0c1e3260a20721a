#pragma once
// The sandbox's part of the app's state dump: the saved user data everywhere, and in a play
// scene every spawned sandbox object.
#include <nlohmann/json.hpp>

class SandboxStateDump {
 public:
  // Adds "userData" (null without a save manager) and, in a play scene, "sandbox" and "play".
  static void Write(nlohmann::ordered_json& state);
  static nlohmann::ordered_json UserDataState();
  static nlohmann::ordered_json SandboxState();
  // The play screen's selection, pause, time scale, camera mode and the main camera.
  static nlohmann::ordered_json PlayState();
};
