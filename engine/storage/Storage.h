#pragma once
// Where the game keeps what it writes: the data directory, and the preferences in it. The app
// sets the directory at start (the platform's per-user folder, or --data-dir); until then the
// preferences live in memory only.
#include <filesystem>
#include <memory>

#include "engine/core/System.h"
#include "engine/storage/FileOps.h"
#include "engine/storage/PrefsStore.h"

namespace engine {

class Storage : public System {
 public:
  Storage();
  ~Storage() override;

  // Creates the directory if needed and loads the preferences found there.
  // False (logged) when the directory cannot be made; storage then stays in memory.
  bool SetDataDir(const std::filesystem::path& dir);
  const std::filesystem::path& DataDir() const { return dataDir_; }
  bool HasDataDir() const { return !dataDir_.empty(); }
  // One file per saved key lives here.
  std::filesystem::path SaveDir() const { return dataDir_ / "saves"; }
  PrefsStore& prefs() { return *prefs_; }
  // The file calls saves and preferences go through; tests put a failing one in before
  // setting the data directory. The one given must outlive this storage.
  FileOps& files() { return *files_; }
  void SetFileOps(FileOps& ops) { files_ = &ops; }

  // The platform's per-user writable folder for this organisation and app; empty if none.
  static std::filesystem::path DefaultDataDir(const char* organisation, const char* app);
  static Storage& Current();

 private:
  std::filesystem::path dataDir_;
  FileOps* files_ = &FileOps::Real();
  std::unique_ptr<PrefsStore> prefs_;
};

}  // namespace engine
