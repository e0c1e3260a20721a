/*
 * Builds a JSON snapshot of the running game by reading its singletons. SandboxState first lists
 * the spawned containers that hold an object, then writes one entry for each; the position in that
 * list is how entries refer to each other, in target, holder and stuckIn. PlayState walks the pool
 * again by the same rule so that its selectedObject fits the same list. A missing singleton gives
 * a null, false, zero or empty value, or leaves a section out, and does not stop the dump.
 */
#include "sandbox/SandboxStateDump.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "UI/UIButtonSpawnObject.h"
#include "UI/UIButtonTypeObject.h"
#include "UI/UIControlAction.h"
#include "UI/UIPlay.h"
#include "sandbox/CameraController.h"
#include "sandbox/CombatSystem/ActionEntity.h"
#include "sandbox/CombatSystem/CharacterEffectHandler.h"
#include "sandbox/GameController.h"
#include "sandbox/GameData/SaveManager.h"
#include "sandbox/ObjectorPooling.h"
#include "sandbox/ProjectilePooling.h"
#include "sandbox/items/MeleeWeapon.h"
#include "sandbox/items/Weapon.h"
#include "sandbox/objects/BodyPart.h"
#include "sandbox/objects/DynamicObject.h"
#include "sandbox/objects/HumanObjector.h"
#include "sandbox/objects/ObjectorParent.h"

using Json = nlohmann::ordered_json;

namespace {

std::string ClassName(const Objector& o) {
  int status = 0;
  // The demangled name is a malloc'ed buffer that the caller owns. It is copied into the string
  // before the free below; on failure the raw type name is used, and free accepts the null.
  char* demangled = abi::__cxa_demangle(typeid(o).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(o).name();
  std::free(demangled);
  return name;
}

Json TeamOf(const Objector& o) {
  static constexpr std::array<const char*, 5> kNames = {"none", "red", "yellow", "green", "zombie"};
  auto* character = dynamic_cast<const DynamicObject*>(&o);
  // Objects that are not a DynamicObject have no team and give null, which is distinct from the
  // string "none".
  if (!character) return nullptr;
  auto i = static_cast<size_t>(character->teamName);
  // A value beyond the table is written as a number instead of reading past the end: 2 gives
  // "yellow", 7 gives 7.
  return i < kNames.size() ? Json(kNames[i]) : Json(static_cast<int>(i));
}

Json IdentityOf(const ObjectorParent* op) {
  // Both a missing container and a container without a pool identity give null, so callers can
  // pass an unset reference straight in.
  if (!op || !op->PoolIdentity()) return nullptr;
  const ItemIdentity& id = *op->PoolIdentity();
  return Json{{"category", TypeObjectName(id.category)}, {"group", id.groupKey}, {"index", id.index}};
}

const char* BalanceName(engine::BalanceState state) {
  switch (state) {
    case engine::BalanceState::Balanced: return "balanced";
    case engine::BalanceState::Unpinned: return "unpinned";
    case engine::BalanceState::GetUp: return "gettingUp";
  }
  return "balanced";
}

// The parts of a character live below its spawn container, beside the character's own object.
std::vector<BodyPart*> PartsOf(const DynamicObject& c) {
  // The search starts one level above the character, since a search from its own object would miss
  // parts that are its siblings. Without a parent the result is empty.
  engine::Transform* root = c.trans ? c.trans->parent() : c.transform().parent();
  if (!root) return {};
  return root->gameObject()->GetComponentsInChildren<BodyPart>(true);
}

// What a fighting character adds: its balance, attack, target (an index into the same list),
// held weapon, status effects and torn-off parts.
void AddCharacterState(Json& item, DynamicObject& c, const std::vector<Objector*>& listed) {
  auto* human = dynamic_cast<HumanObjector*>(&c);
  engine::PuppetBalance* balance = human ? human->Balance() : nullptr;
  item["balance"] = balance ? BalanceName(balance->state()) : "balanced";
  item["attacking"] = c.IsAttacking();
  // Stays null when there is no target and also when the target is not among the listed objects.
  Json target = nullptr;
  for (size_t i = 0; i < listed.size(); ++i)
    if (c.Target() && listed[i] == c.Target()) target = static_cast<int>(i);
  item["target"] = std::move(target);
  Weapon* w = c.GetWeapon();
  // The weapon is described by its catalogue identity, not by an index. The link between the two
  // entries runs the other way, through the weapon's own holder index.
  item["weapon"] = w ? IdentityOf(w->op.Get()) : Json(nullptr);
  bool burning = false;
  Json lost = Json::array();
  for (BodyPart* part : PartsOf(c)) {
    // One burning part, by either of its two signs, makes the whole character burning. The loop
    // still visits every part, because lostParts needs them all.
    burning = burning || part->burnEffect || part->IsBurning();
    if (part->isDisconnect) lost.push_back(part->gameObject()->name);
  }
  item["burning"] = burning;
  CharacterEffectHandler* effects = c.effectHandler.Get();
  item["poisoned"] = effects && effects->IsPoisoned();
  item["lostParts"] = std::move(lost);
  item["bloodStains"] = human ? human->BloodPainted() : 0;
}

// The owners of the bodies a blade is stuck in, as indices into the same list, each once.
Json StuckIn(const MeleeWeapon& blade, const std::vector<Objector*>& listed) {
  // Several links can lead to one owner. If two links belong to object 3 and a third to object 0,
  // the result is [3, 0], in the order the links were met.
  Json out = Json::array();
  for (auto& link : blade.istabbales) {
    IStabbale* stabbed = link.Get();
    Objector* owner = stabbed ? stabbed->GetObjector() : nullptr;
    auto at = std::find(listed.begin(), listed.end(), owner);
    // Without this test an owner that is not listed would be written as listed.size(), an index
    // that points to no entry.
    if (!owner || at == listed.end()) continue;
    int index = static_cast<int>(at - listed.begin());
    if (std::find(out.begin(), out.end(), Json(index)) == out.end()) out.push_back(index);
  }
  return out;
}

// A weapon adds who holds it, as an index into the same list.
void AddWeaponState(Json& item, const Weapon& w, const std::vector<Objector*>& listed) {
  Json holder = nullptr;
  for (size_t i = 0; i < listed.size(); ++i)
    if (w.owner && listed[i] == w.owner.Get()) holder = static_cast<int>(i);
  item["holder"] = std::move(holder);
}

// Projectiles in flight: the pool's switched-on ones.
int LiveProjectiles() {
  // The pool clears dead references only in Fill and Get, so each one is tested here before its
  // object is touched. Without a pool the count is 0.
  ProjectilePooling* pool = ProjectilePooling::instance.Get();
  int live = 0;
  if (pool)
    for (auto& [id, list] : pool->pools)
      for (auto& p : list)
        if (p && p->gameObject()->activeInHierarchy()) ++live;
  return live;
}

}  // namespace

Json SandboxStateDump::UserDataState() {
  SaveManager* save = SaveManager::instance.Get();
  if (!save) return nullptr;
  Json maps = Json::array();
  for (auto& [id, map] : save->userData.maps)
    maps.push_back(Json{{"id", id}, {"unlocked", map.isUnlock}, {"hidden", map.isHide}});
  return Json{{"maps", std::move(maps)}, {"items", save->userData.ItemsToJson()}};
}

Json SandboxStateDump::SandboxState() {
  Json out = Json::array();
  ObjectorPooling* pool = ObjectorPooling::instance.Get();
  if (!pool) return out;
  // These run in parallel: containers[i] holds listed[i]. Both must be complete before the first
  // entry is written, since an object may refer to one that comes later. With containers A, B and
  // C, where B holds no object, A gets index 0 and C gets index 1.
  std::vector<ObjectorParent*> containers;
  std::vector<Objector*> listed;
  for (ObjectorParent* op : pool->Spawned())
    if (Objector* o = op->objector()) {
      containers.push_back(op);
      listed.push_back(o);
    }
  for (size_t i = 0; i < listed.size(); ++i) {
    Objector* o = listed[i];
    Json item = IdentityOf(containers[i]);
    engine::Vec3 p = o->Position();
    // An object may have no body of its own; it is then reported as not kinematic.
    engine::RigidBody* rb = o->OwnBody();
    out.push_back(Json{{"class", ClassName(*o)},
                       {"item", std::move(item)},
                       {"team", TeamOf(*o)},
                       {"hp", o->currentHp},
                       {"maxHp", o->stat.hp},
                       {"dead", o->isDead},
                       {"position", {p.x, p.y, p.z}},
                       {"kinematic", rb ? rb->isKinematic() : false}});
    // The entry is already in the array, so the extra keys are added in place through out.back().
    // The three tests are not exclusive: an object gets the keys of each type it matches.
    if (auto* character = dynamic_cast<DynamicObject*>(o)) AddCharacterState(out.back(), *character, listed);
    if (auto* weapon = dynamic_cast<Weapon*>(o)) AddWeaponState(out.back(), *weapon, listed);
    if (auto* blade = dynamic_cast<MeleeWeapon*>(o)) out.back()["stuckIn"] = StuckIn(*blade, listed);
  }
  return out;
}

Json SandboxStateDump::PlayState() {
  UIPlay* play = UIPlay::instance.Get();
  Json selectedItem = nullptr;
  if (UIButtonSpawnObject* button = play ? play->selectedSpawnBtn.Get() : nullptr) {
    ItemIdentity id = button->SpawnIdentity();
    selectedItem = Json{{"category", TypeObjectName(id.category)}, {"group", id.groupKey}, {"index", id.index}};
  }
  Json openCategory = nullptr;
  if (UIButtonTypeObject* category = play ? play->selectedBtn.Get() : nullptr) openCategory = TypeObjectName(category->type);

  // The selection as an index into the "sandbox" list, in the same order.
  Json selectedObject = nullptr;
  UIControlAction* bar = UIControlAction::instance.Get();
  ActionEntity* entity = bar ? bar->currentActionEntity.Get() : nullptr;
  ObjectorPooling* pool = ObjectorPooling::instance.Get();
  if (entity && pool) {
    // Advances only for containers that hold an object, as in SandboxState. Counting the empty
    // ones too would shift each later index.
    int index = 0;
    for (ObjectorParent* op : pool->Spawned()) {
      Objector* o = op->objector();
      if (!o) continue;
      // The selected entity may sit on a child of the object, so the owner is looked up through
      // its parents before comparing.
      if (entity->gameObject()->GetComponentInParent<Objector>() == o) {
        selectedObject = index;
        break;
      }
      ++index;
    }
  }

  GameController* gc = GameController::instance.Get();
  CameraController* rig = CameraController::instance.Get();
  Json camera = nullptr;
  if (engine::Camera* cam = engine::Camera::main()) {
    engine::Vec3 p = cam->transform().position();
    // The size is the orthographic size or the field of view, depending on the camera's mode, and
    // the entry does not say which.
    camera = Json{{"position", {p.x, p.y, p.z}}, {"size", cam->orthographic ? cam->orthographicSize : cam->fieldOfView}};
  }
  return Json{{"selectedItem", std::move(selectedItem)},
              {"openCategory", std::move(openCategory)},
              {"selectedObject", std::move(selectedObject)},
              {"isPausing", gc ? gc->isPausing : false},
              {"timeScale", engine::Time::timeScale()},
              {"builderMode", rig ? rig->IsBuilderMode() : false},
              {"camera", std::move(camera)},
              {"projectiles", LiveProjectiles()}};
}

void SandboxStateDump::Write(Json& state) {
  state["userData"] = UserDataState();
  engine::Scene* scene = engine::Runtime::Current().scenes().GetActiveScene();
  GameController* gc = GameController::instance.Get();
  // Outside a play scene, or without a game controller to ask, both keys are left out rather than
  // set to null.
  if (scene && gc && gc->IsPlayScene(scene->name())) {
    state["sandbox"] = SandboxState();
    state["play"] = PlayState();
  }
}
