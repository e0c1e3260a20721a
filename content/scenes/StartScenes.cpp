// The scenes of the application frame: the bootstrap scene (first of the build), the loading
// scene with the services that live for the whole run, and the home scene (built in its own
// file).
#include "content/art/ControlIcons.h"
#include "content/scenes/HomeScene.h"
#include "content/scenes/PlayLayers.h"
#include "content/scenes/SandboxServices.h"
#include "content/scenes/UiBuild.h"
#include "engine/render/MeshRenderer.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "frame/GameInitilizing.h"
#include "frame/GameLoader.h"
#include "frame/GameUtility.h"
#include "frame/Loader.h"
#include "frame/SoundManager.h"
#include "frame/UpdateController.h"
#include "frame/telemetry/FirebaseManager.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/SaveManager.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/PoolTemplates.h"
#include "sandbox/ProjectilePooling.h"
#include "sandbox/ToolPooling.h"

namespace content {

namespace {

using namespace engine;

const Color kBackdrop = Math::ColorFromHex(0x1B2230);
const Color kGreen = Math::ColorFromHex(0x46A758);
const Color kYellow = Math::ColorFromHex(0xF5C542);

void BuildBootstrap(Scene&) {
  SceneObject::Create("GameInitilizing")->AddComponent<GameInitilizing>();
}

// The sound manager: the effects player first, the music player second.
void BuildSoundManager() {
  auto* o = SceneObject::Create("SoundManager");
  auto* manager = o->AddComponent<SoundManager>();
  manager->soundPrefab = Resources::Load<SoundPrefab>("SoundPrefab");
  auto* sfx = SceneObject::Create("SFX Player", &o->transform())->AddComponent<AudioSource>();
  sfx->playOnAwake = false;
  auto* music = SceneObject::Create("Music Player", &o->transform())->AddComponent<AudioSource>();
  music->clip = Resources::Load<AudioClip>("Audio/music_theme");
  music->loop = true;
  music->playOnAwake = true;
  // Full volume: the theme itself is made 14 dB under the effects.
}

// The scene loading overlay: above everything, shown while a scene changes.
void BuildLoaderOverlay() {
  RectTransform* root = ui::MakeCanvas("Loader", 100);
  auto* loader = root->gameObject()->AddComponent<Loader>();
  Image* dim = ui::Panel("Backdrop", ui::Stretched("Cover", root), {0, 0}, {0, 0}, Math::ColorFromHex(0x10141C, 0.96f));
  dim->rectTransform()->SetAnchors({0, 0}, {1, 1});
  ui::Label("Title", root, {0, 70}, {900, 90}, "Loading", 48, true);
  loader->loadImg = ui::ProgressBar("Bar", root, {0, -40}, {760, 40}, kYellow);
}

void BuildLoadingScene(Scene&) {
  ui::MainCamera(kBackdrop);
  RectTransform* root = ui::MakeCanvas("Canvas");
  ui::Panel("Backdrop", root, {0, 0}, {0, 0}, kBackdrop)->rectTransform()->SetAnchors({0, 0}, {1, 1});
  // Landscape: the title over the middle, the progress along the lower third.
  ui::Label("Title", root, {0, 120}, {1200, 120}, "zeph sandbox", 56, true);
  ui::Panel("Rule", root, {0, 40}, {520, 6}, kGreen)->raycastTarget = false;
  auto* loader = SceneObject::Create("GameLoader")->AddComponent<Zeph::GameLoader>();
  loader->loadingText = "Loading";
  loader->timeWaitAdsInit = 5;
  loader->text = ui::Label("LoadingText", root, {0, -190}, {800, 60}, "Loading", 32, false);
  loader->progressImg = ui::ProgressBar("ProgressBar", root, {0, -260}, {900, 40}, kGreen);

  // Services that live for the whole run; each marks itself to survive scene loads.
  SceneObject::Create("UpdateController")->AddComponent<UpdateController>();
  BuildSandboxServices();
  BuildSoundManager();
  BuildLoaderOverlay();
  auto* firebase = SceneObject::Create("FirebaseManager");
  firebase->AddComponent<FirebaseManager>()->remoteConfig = firebase->AddComponent<FirebaseRemoteConfig>();
}

}  // namespace

// The sandbox's services. The game controller comes before the save manager, whose record
// is completed from the same configuration.
void BuildSandboxServices() {
  using namespace engine;
  auto config = Resources::Load<ConfigSO>("config");
  auto* controller = SceneObject::Create("GameController")->AddComponent<GameController>();
  controller->config = config;
  controller->outlineMatTemp = Resources::Load<Material>("Materials/Outline_NormalMesh");
  for (auto& [team, colour] : art::TeamFlagColours())
    controller->flags.push_back(Resources::Load<Sprite>(std::string("Sprites/Flags/") + team));
  // Characters are found by their own collider; their ragdoll bones are the body parts.
  controller->targetLayer = 1 << layers::kCharacter;
  // Corpses are still bodies to burn, blast and drag.
  controller->bodyPartLayer = (1 << layers::kBodypart) | (1 << layers::kCorpse);
  controller->corpseLayer = layers::kCorpse;
  controller->projectileHitLayer = layers::ProjectileHitMask();
  if (!controller->dissolverMatTemp) controller->dissolverMatTemp = Material::Create("Dissolve");
  SceneObject::Create("SaveManager")->AddComponent<SaveManager>()->config = config;

  // The pools take their templates before they wake (at the end of the scene's build).
  auto templates = Resources::Load<PoolTemplates>("PoolTemplates");
  auto* objects = SceneObject::Create("ObjectorPooling")->AddComponent<ObjectorPooling>();
  auto* projectiles = SceneObject::Create("ProjectilePooling")->AddComponent<ProjectilePooling>();
  auto* tools = SceneObject::Create("ToolPooling")->AddComponent<ToolPooling>();
  if (templates) {
    templates->Apply(*objects);
    templates->Apply(*projectiles);
    templates->Apply(*tools);
  }
}

void RegisterStartScenes() {
  auto& scenes = Runtime::Current().scenes();
  scenes.Register("Bootstrap", BuildBootstrap, 1);
  scenes.Register(GameUtility::LOAD_SCENE, BuildLoadingScene);
  scenes.Register(GameUtility::HOME_SCENE, BuildHomeScene);
}

}  // namespace content
