#pragma once
// The game's preferences by key, in the style the game code expects (Prefs::GetInt("SoundOn", 1)).
// They reach the current runtime's Storage; every change is written through at once.
#include <filesystem>
#include <string>

namespace engine {

class Prefs {
 public:
  static bool SetDataDir(const std::filesystem::path& dir);
  static std::filesystem::path DataDir();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Changes are already on disk; this writes again and reports whether that worked.
  static bool Save();
};

}  // namespace engine
