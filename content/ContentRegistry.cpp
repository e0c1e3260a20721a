#include "content/ContentRegistry.h"

#include "content/audio/SoundBank.h"
#include "content/prefabs/EffectTemplates.h"
#include "content/prefabs/OutlineMaterials.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "frame/BuildSettingsAsset.h"
#include "frame/GameUtility.h"
#include "frame/SoundPrefab.h"
#include "frame/UpdateController.h"

namespace content {

void RegisterStartScenes();
void RegisterFirstScene();
void RegisterHumanoidDemo();
void RegisterEffectsDemo();
void RegisterServicesTestScene();

void RegisterAll() {
  // Clips first: the sound catalogue names them.
  audio::RegisterGameClips();
  auto& assets = engine::AssetRegistry::Current();
  Tovak::Zeph::BuildSettingsAsset::Register(assets);
  RegisterSoundPrefab(assets);
  RegisterEffects();
  RegisterOutlineMaterials();
  // The bootstrap scene is the first of the build.
  RegisterStartScenes();
  RegisterFirstScene();
  RegisterHumanoidDemo();
  RegisterEffectsDemo();
  RegisterServicesTestScene();
  // Projectiles register with the dispatcher wherever the game starts (--scene too).
  UpdateController::EnsureOnSceneLoads();
}

void ApplyBuildSettings(bool forceTestBuild) {
  if (forceTestBuild)
    if (auto settings = Tovak::Zeph::BuildSettingsAsset::Load()) settings->isTestBuild = true;
  engine::Log::Info("BuildSettings: isTestBuild = ", GameUtility::ISTEST() ? "true" : "false");
}

}  // namespace content
