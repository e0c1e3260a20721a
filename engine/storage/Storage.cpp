/*
 * Owns the data directory and the preferences store bound to it, starting with a store that has no
 * file and swapping it once a directory proves usable.
 */
#include "engine/storage/Storage.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Storage::Storage() : prefs_(std::make_unique<PrefsStore>()) {}
Storage::~Storage() = default;

Storage& Storage::Current() { return Runtime::Current().GetSystem<Storage>(); }

bool Storage::SetDataDir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    Log::Error("storage: cannot use data directory '", dir.string(), "': ",
               ec ? ec.message() : "not a directory");
    return false;
  }
  dataDir_ = dir;
  // The new store starts from the file alone: values set in memory earlier are not carried over,
  // and references from prefs() become invalid.
  prefs_ = std::make_unique<PrefsStore>(dataDir_ / "prefs.json", *files_);
  return true;
}

std::filesystem::path Storage::DefaultDataDir(const char* organisation, const char* app) {
  char* p = SDL_GetPrefPath(organisation, app);
  if (!p) return {};
  std::filesystem::path out(p);
  // SDL hands over ownership of the string, so it is freed once copied.
  SDL_free(p);
  return out;
}

}  // namespace engine
