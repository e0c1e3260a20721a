#pragma once
// Loads the player's record once per run, completes it from the catalogue and the default
// maps, and saves it after every unlock. Survives scene loads.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sandbox/GameData/ConfigSO.h"
#include "sandbox/GameData/UserData.h"

class SaveManager : public engine::Component {
 public:
  static inline engine::Ref<SaveManager> instance;
  static inline const std::string kUserDataKey = "UserData";

  UserData userData;
  std::shared_ptr<ConfigSO> config;
  bool isInit = false;

  // Writes the whole record. A failed write is logged and the record stays in memory; the next
  // save writes it again. False when this save failed.
  bool SaveUserData();
  // The saved record; a record that cannot be read is kept aside and its backup used; a fresh
  // record when neither is usable or nothing is saved.
  UserData LoadUserData();
  // The last save failed and the record on disk is behind the one in memory.
  bool HasUnsavedChanges() const { return unsaved_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  bool unsaved_ = false;
};
