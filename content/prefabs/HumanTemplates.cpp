/*
 * Builds every human character from a HumanSpec: a ragdoll rig wrapped with a mover body, a
 * collider, sound, animation, movement and the human component that ties them together.
 * RegisterHuman stores a factory under the spec's name, and each spawn runs Build. The first spawn
 * also loads the attack holder and the control actions into a Shared that later spawns of that
 * template reuse. A spec can replace the component through make and add parts through dress. The
 * lower part defines the looks of the standard characters and registers them.
 */
#include "content/prefabs/HumanTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "content/art/HumanoidRagdoll.h"
#include "content/scenes/PlayLayers.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/Puppet.h"
#include "engine/ragdoll/PuppetBalance.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "frame/SoundHandler.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/CombatSystem/ActionHolderSO.h"
#include "sandbox/objects/AnimatorEventListener.h"
#include "sandbox/objects/BloodDecal.h"
#include "sandbox/objects/BodyPart.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/CharacterMovement.h"
#include "sandbox/objects/FlunderObjector.h"
#include "sandbox/objects/HumanObjector.h"
#include "sandbox/objects/ObjectorParent.h"

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;
using engine::Math::ColorFromHex;

// What the control bar offers on a human, in the bar's order; a key not made yet is left out.
const std::vector<std::string>& ControlKeys() {
  static const std::vector<std::string> keys = {
      "Actions/Attack", "Actions/AutoAttack", "Actions/Sit",    "Actions/Dance",  "Actions/WalkStraight", "Actions/Team",
      "Actions/LockCamera", "Actions/LockDrag", "Actions/Active", "Actions/Rotate", "Actions/Delete"};
  return keys;
}

// Loaded once per template; a missing holder is reported once and the human spawns without
// attacks.
struct Shared {
  bool loaded = false;
  std::shared_ptr<ActionHolderSO> holder;
  std::vector<std::shared_ptr<ActionControlSO>> actions;
};

void Load(const HumanSpec& s, Shared& shared) {
  if (shared.loaded) return;
  // Set before the loading starts, so a failed load is neither repeated nor reported again. The
  // holder and the actions therefore have to be registered before the first spawn of this
  // template.
  shared.loaded = true;
  auto& assets = engine::AssetRegistry::Current();
  if (assets.Contains(s.holder))
    shared.holder = assets.Load<ActionHolderSO>(s.holder);
  if (!shared.holder)
    engine::Log::Error("HumanTemplates: '", s.name, "': holderSO: no attack holder '", s.holder,
                       "'; it spawns without attacks");
  // Unlike the holder, a missing action is skipped without a message.
  for (const std::string& key : ControlKeys())
    if (assets.Contains(key))
      if (auto a = assets.Load<ActionControlSO>(key)) shared.actions.push_back(std::move(a));
}

Transform* Mount(engine::RigidBody* wrist, const char* name, float side) {
  // Hangs on the ragdoll's wrist body, not on the animated bone, so whatever is held follows the
  // physical hand.
  auto* mount = SceneObject::Create(name, &wrist->transform());
  // In the palm, a little out of the fist towards the front.
  mount->transform().SetLocalPosition({0.03f, -0.08f, 0.02f * side});
  return &mount->transform();
}

// Spawn root (container, the ragdoll's puppet and balance) > "BoundingBox" (the character: its
// mover body and collider on the character layer, blood, sound, control actions) > "Model"
// (skeleton, animator, event listener) > "Body" (skin); the ragdoll's bodies under "Ragdoll".
SceneObject* Build(Transform* parent, const HumanSpec& s, Shared& shared) {
  Load(s, shared);
  HumanoidRig rig = HumanoidRagdoll::Build(parent, Vec3(0), s.look);
  SceneObject* root = rig.root;
  root->name = s.name;
  auto* container = root->AddComponent<ObjectorParent>();

  SceneObject* character = rig.character;
  // The body-part rules know a character's own collider by this name.
  character->name = "BoundingBox";
  character->tag = "Bodypart";
  character->SetLayer(layers::kCharacter);
  // The skin goes with the model, so colour fades and the dissolve find it there.
  rig.renderer->transform().SetParent(&rig.model->transform(), false);

  // The collider's sizes are written for a height of 1.8 and scaled from there. A brawler at 1.9
  // gives k of about 1.056, so its box is 1.9 tall and 0.45 * 1.2 * 1.056 = 0.57 wide, with its
  // lower face at the character's origin.
  float k = s.look.height / 1.8f;
  auto* box = character->AddComponent<engine::BoxCollider>();
  box->SetCenter(Vec3(0, 0.9f * k, 0));
  box->SetSize(Vec3(0.45f * s.look.bodyWidth * k, 1.8f * k, 0.4f * s.look.bodyWidth * k));
  box->SetFriction(0.4f);
  // The character's box encloses the ragdoll's own bodies. Without these exceptions the solver
  // would keep pushing them apart.
  for (engine::RigidBody* part : rig.bodies)
    for (auto* c : part->gameObject()->GetComponents<engine::Collider>()) engine::Physics::IgnoreCollision(box, c);
  auto* mover = character->AddComponent<engine::RigidBody>();
  mover->SetMass(s.look.mass);
  // With all rotation frozen the box stays upright when hit; leaning and falling are left to the
  // ragdoll.
  mover->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotation);

  auto* source = character->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  character->AddComponent<SoundHandler>()->source = source;
  character->AddComponent<BloodDecal>();
  auto* animator = character->AddComponent<CharacterAnimator>();
  animator->animator = rig.animator;
  auto* movement = character->AddComponent<CharacterMovement>();
  movement->rb = mover;
  rig.model->AddComponent<AnimatorEventListener>();

  // A make function wins over kind when the component is chosen, but kind still decides the type
  // of body part added further down.
  HumanObjector* human = s.make                  ? s.make(*character)
                         : s.kind == HumanKind::Plush ? character->AddComponent<FlunderObjector>()
                                                 : character->AddComponent<HumanObjector>();
  human->type = TypeObject::human;
  human->teamName = s.team;
  human->trans = &character->transform();
  human->colliders = {box};
  human->characterAnimator = animator;
  human->characterMovement = movement;
  human->bodyHolders = &rig.ragdoll->transform();
  human->puppet = rig.puppet;
  human->balanceBehaviour = rig.balance;
  human->handTrans = Mount(rig.bodies[static_cast<size_t>(HumanoidBone::WristR)], "HandR_Mount", -1);
  human->leftHandTrans = Mount(rig.bodies[static_cast<size_t>(HumanoidBone::WristL)], "HandL_Mount", 1);
  // May be null when the holder was not found, a case Load has already reported.
  human->holderSO = shared.holder;
  human->op = container;
  container->o = human;
  // Comes after the links above are filled, so the set-up can rely on them; the bounding body part
  // does not exist yet at this point.
  human->EditorSetUp();
  // The character's own collider takes hits as a part of its body; the plush one stays inert.
  BodyPartInf* bounding = s.kind == HumanKind::Plush ? character->AddComponent<BodyPartInf>()
                                                : character->AddComponent<BodyPart>();
  bounding->EditorSetUp();
  bounding->SetUp(human);

  character->AddComponent<ActionEntity>()->actions = shared.actions;
  // Runs last, so a dress function finds the rig complete and the human's fields already set, and
  // may override them.
  if (s.dress) s.dress(rig, *human);
  return root;
}

}  // namespace

void RegisterHuman(HumanSpec spec) {
  // The factory is called long after this function returns, so it shares ownership of the spec.
  // Shared is made per registration: templates that name the same holder each load it, and each
  // report it if it is missing.
  auto s = std::make_shared<HumanSpec>(std::move(spec));
  auto shared = std::make_shared<Shared>();
  engine::AssetRegistry::Current().RegisterPrefab(
      "Sandbox/Human/" + s->name, [s, shared](Transform* parent) { return Build(parent, *s, *shared); }, {"Sandbox"});
}

namespace {

// --- Looks ---

Color Darker(const Color& c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

HumanoidParams Fighter(unsigned shirt, unsigned skin, unsigned hair) {
  HumanoidParams p = HumanoidParams::Human();
  p.shirt = ColorFromHex(shirt);
  // The trousers follow the shirt, so a team colour needs only one value: a shirt channel of 0.8
  // becomes 0.36. The belt and shoes keep the defaults of HumanoidParams::Human.
  p.pants = Darker(p.shirt, 0.45f);
  p.skin = ColorFromHex(skin);
  p.hair = ColorFromHex(hair);
  return p;
}

// Broader and heavier: it shrugs off more and hits harder with its kick.
HumanoidParams Brawler(unsigned shirt, unsigned skin, unsigned hair) {
  HumanoidParams p = Fighter(shirt, skin, hair);
  p.height = 1.9f;
  p.bodyWidth = 1.2f;
  p.limbThickness = 1.2f;
  p.mass = 90;
  // Replaces the shirt-based trousers from Fighter with one fixed dark tone, so only the shirt and
  // the belt carry the team colour.
  p.pants = ColorFromHex(0x2E2E38);
  p.belt = Darker(p.shirt, 0.3f);
  return p;
}

HumanoidParams Zombie() {
  HumanoidParams p = HumanoidParams::Human();
  p.skin = ColorFromHex(0x9DAA86);
  p.shirt = ColorFromHex(0x3A3F38);
  p.pants = ColorFromHex(0x24262A);
  p.shoes = ColorFromHex(0x1A1A1A);
  p.hair = ColorFromHex(0x2B2E25);
  p.eyes = ColorFromHex(0xC9D36A);
  return p;
}

}  // namespace

// The names become part of the registry key, so "RedFighter" is spawned as
// "Sandbox/Human/RedFighter", and renaming one breaks whatever asks for it by key. Fighters and
// brawlers of different teams differ only in team and colours, and share a holder within their
// group.
void RegisterHumanTemplates() {
  constexpr unsigned kRed = 0xE5484D, kYellow = 0xF5C542, kGreen = 0x46A758, kNone = 0xD4D7DB;
  RegisterHuman({"RedFighter", HumanKind::Human, TeamName::red, "Holders/Fighter", Fighter(kRed, 0xE0AC8A, 0x4A3426)});
  RegisterHuman({"YellowFighter", HumanKind::Human, TeamName::yellow, "Holders/Fighter", Fighter(kYellow, 0xC68B5E, 0x1F1A17)});
  RegisterHuman({"GreenFighter", HumanKind::Human, TeamName::green, "Holders/Fighter", Fighter(kGreen, 0x8D5A3B, 0x151210)});
  RegisterHuman({"Civilian", HumanKind::Human, TeamName::none, "Holders/Fighter", Fighter(kNone, 0xF1C8A8, 0x8A6A3A)});
  RegisterHuman({"RedBrawler", HumanKind::Human, TeamName::red, "Holders/Brawler", Brawler(kRed, 0xB07650, 0x2A1D15)});
  RegisterHuman({"YellowBrawler", HumanKind::Human, TeamName::yellow, "Holders/Brawler", Brawler(kYellow, 0xEDC09A, 0x6B3A1E)});
  RegisterHuman({"GreenBrawler", HumanKind::Human, TeamName::green, "Holders/Brawler", Brawler(kGreen, 0xD9A27A, 0x3B2A1E)});
  RegisterHuman({"Zombie", HumanKind::Human, TeamName::zombie, "Holders/Zombie", Zombie()});
  // The one entry with the Plush kind, which gives it a FlunderObjector and the inert body part.
  RegisterHuman({"Plush", HumanKind::Plush, TeamName::none, "Holders/Plush", HumanoidParams::PlushMonster()});
}

}  // namespace content
