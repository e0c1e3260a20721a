/*
 * Holds the one live copy of the player's record and moves it between memory and the save store.
 * Awake claims the shared instance, loads the record and fills its gaps from the configuration;
 * after that, UserData reaches SaveUserData through the instance whenever an unlock changes it.
 */
#include "sandbox/GameData/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/Storage.h"
#include "sandbox/SandboxSingleton.h"

void SaveManager::Awake() {
  // A duplicate component leaves here, before it can load a second record.
  if (!ClaimInstance(instance, this, DuplicateRemoval::ComponentOnly)) return;
  if (isInit) return;
  isInit = true;
  // Loading comes before the two Init calls because they only fill gaps: defaults put in first
  // would be lost when the loaded record is assigned.
  userData = LoadUserData();
  if (config) {
    userData.InitItemData(*config);
    userData.InitMapData(*config);
  } else {
    engine::Log::Error("SaveManager: no configuration; the record holds only what was saved");
  }
}

void SaveManager::OnDestroy() {
  ReleaseInstance(instance, this);
}

bool SaveManager::SaveUserData() {
  if (engine::SaveStore::Save(kUserDataKey, userData.ToJson())) {
    unsaved_ = false;
    return true;
  }
  unsaved_ = true;
  engine::Log::Error("SaveManager: saving '", kUserDataKey,
                     "' failed; the progress stays in memory and the next save writes it again");
  return false;
}

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (auto& l : lines) out += (out.empty() ? "" : "; ") + l;
  return out;
}

}  // namespace

UserData SaveManager::LoadUserData() {
  if (!engine::Storage::Current().HasDataDir()) {
    engine::Log::Info("SaveManager: no data directory; the progress lives in memory only");
    return UserData{};
  }
  // The store itself keeps a damaged file aside and falls back to the backup; a file that is a
  // JSON object but not a record is set aside here the same way, twice at most (file, backup).
  bool setAside = false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto saved = engine::SaveStore::Load(kUserDataKey);
    if (!saved) break;
    std::vector<std::string> errors;
    if (auto record = UserData::FromJson(*saved, errors)) return *record;
    engine::Log::Error("SaveManager: the saved '", kUserDataKey, "' is not a valid record (", Joined(errors),
                       "); it is kept aside", attempt == 0 ? " and the backup is tried" : "");
    // Without this step the second pass would meet the same bad record again.
    engine::SaveStore::KeepAside(kUserDataKey);
    setAside = true;
  }
  // On a first run nothing was set aside and nothing is stored, so a fresh record starts without
  // an error in the log.
  if (setAside || engine::SaveStore::Has(kUserDataKey))
    engine::Log::Error("SaveManager: no usable '", kUserDataKey, "' record; starting a fresh one");
  return UserData{};
}
