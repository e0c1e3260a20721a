/*
 * Forwards static preference calls to whichever Storage is current at that moment, so no state is
 * held here and a change of runtime or data directory takes effect on the next call.
 */
#include "engine/storage/Prefs.h"

#include "engine/storage/Storage.h"

namespace engine {

namespace {
// Looked up afresh on every call because SetDataDir replaces the store; a reference kept across
// that call would dangle.
PrefsStore& P() { return Storage::Current().prefs(); }
}  // namespace

bool Prefs::SetDataDir(const std::filesystem::path& dir) { return Storage::Current().SetDataDir(dir); }
std::filesystem::path Prefs::DataDir() { return Storage::Current().DataDir(); }

int Prefs::GetInt(const std::string& key, int defaultValue) { return P().GetInt(key, defaultValue); }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return P().GetFloat(key, defaultValue); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return P().GetString(key, defaultValue);
}
void Prefs::SetInt(const std::string& key, int value) { P().SetInt(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { P().SetFloat(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { P().SetString(key, value); }
bool Prefs::HasKey(const std::string& key) { return P().HasKey(key); }
void Prefs::DeleteKey(const std::string& key) { P().DeleteKey(key); }
void Prefs::DeleteAll() { P().DeleteAll(); }
bool Prefs::Save() { return P().Save(); }

}  // namespace engine
