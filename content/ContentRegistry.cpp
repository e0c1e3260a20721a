#include "content/ContentRegistry.h"

#include "content/art/ItemIcons.h"
#include "content/art/ControlIcons.h"
#include "content/audio/SoundBank.h"
#include "content/prefabs/BloodMaterials.h"
#include "content/prefabs/EffectTemplates.h"
#include "content/prefabs/GunTemplates.h"
#include "content/prefabs/OutlineMaterials.h"
#include "content/prefabs/HeroTemplates.h"
#include "content/prefabs/HumanTemplates.h"
#include "content/prefabs/ProjectileTemplates.h"
#include "content/prefabs/MeleeTemplates.h"
#include "content/prefabs/SandboxTemplates.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "frame/BuildSettingsAsset.h"
#include "frame/GameUtility.h"
#include "frame/SoundPrefab.h"
#include "frame/UpdateController.h"
#include "sandbox/CombatSystem/ActionControlSO.h"
#include "sandbox/CombatSystem/ActionHolderSO.h"
#include "sandbox/CombatSystem/ComboHit.h"
#include "sandbox/GameData/ConfigSO.h"
#include "sandbox/PoolTemplates.h"
#include "sandbox/items/ProjectileDataSO.h"

namespace content {

void RegisterStartScenes();
void RegisterFirstScene();
void RegisterHumanoidDemo();
void RegisterEffectsDemo();
void RegisterBarsDemo();
void RegisterServicesTestScene();
void RegisterPlayScenes();
void RegisterCatalogueDemo();

void RegisterAll() {
  // Clips first: the sound catalogue names them.
  audio::RegisterGameClips();
  auto& assets = engine::AssetRegistry::Current();
  Tovak::Zeph::BuildSettingsAsset::Register(assets);
  RegisterSoundPrefab(assets);
  RegisterEffects();
  RegisterOutlineMaterials();
  // Before the configuration: its "bloodMaterials" name them.
  RegisterBloodMaterials();
  // Icons before the configuration: its items name them.
  art::RegisterItemIcons(assets);
  art::RegisterControlSprites();
  ActionControlSO::Register(assets);
  // Hits before what names them (attack routines, weapons).
  ComboHit::Register(assets);
  ActionHolderSO::Register(assets);
  ConfigSO::Register(assets);
  PoolTemplates::Register(assets);
  ProjectileDataSO::Register(assets);
  RegisterSandboxTemplates();
  RegisterGunTemplates();
  RegisterProjectileTemplates();
  RegisterHumanTemplates();
  RegisterHeroTemplates();
  RegisterMeleeTemplates();
  // The bootstrap scene is the first of the build.
  RegisterStartScenes();
  RegisterFirstScene();
  RegisterHumanoidDemo();
  RegisterEffectsDemo();
  RegisterBarsDemo();
  RegisterServicesTestScene();
  RegisterPlayScenes();
  RegisterCatalogueDemo();
  // Projectiles register with the dispatcher wherever the game starts (--scene too).
  UpdateController::EnsureOnSceneLoads();
}

void ApplyBuildSettings(bool forceTestBuild) {
  if (forceTestBuild)
    if (auto settings = Tovak::Zeph::BuildSettingsAsset::Load()) settings->isTestBuild = true;
  engine::Log::Info("BuildSettings: isTestBuild = ", GameUtility::ISTEST() ? "true" : "false");
}

}  // namespace content
