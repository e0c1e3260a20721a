/*
 * Turns the configuration's data into a ConfigSO and answers lookups on the result. Register ties
 * each entry tag to a reader; ReadConfig then walks categories, groups and entries, and the
 * registered reader fills each entry. Weapon readers build on ReadWeaponFields, which itself
 * builds on ReadItem, so shared fields are read in one place. Lookups are linear scans in authored
 * order, and the pointers they return belong to the configuration.
 */
#include "sandbox/GameData/ConfigSO.h"

#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/DataReader.h"
#include "sandbox/GameData/BuilderData.h"
#include "sandbox/GameData/EffectNameField.h"
#include "sandbox/GameData/ExplosiveTimerData.h"
#include "sandbox/GameData/MechanicData.h"
#include "sandbox/GameData/ObjectData.h"
#include "sandbox/GameData/PowerDataSO.h"
#include "sandbox/GameData/SaveManager.h"
#include "sandbox/GameData/SyringerData.h"
#include "sandbox/GameData/ToolData.h"
#include "sandbox/GameData/UserData.h"
#include "sandbox/GameData/WeaponData.h"
#include "sandbox/GameData/WeaponStreamData.h"

// ---------------------------------------------------------------------------------------------
// Lookups

const ItemCategory* ConfigSO::FindCategory(TypeObject category) const {
  // ReadConfig refuses a repeated category, so the first match is the only one. The pointer aims
  // into the vector and would dangle if itemDatas grew afterwards.
  for (auto& c : itemDatas)
    if (c.type == category) return &c;
  return nullptr;
}

const ItemGroup* ConfigSO::FindGroup(TypeObject category, const std::string& groupKey) const {
  if (const ItemCategory* c = FindCategory(category))
    for (auto& g : c->groups)
      if (g.key == groupKey) return &g;
  return nullptr;
}

ItemData* ConfigSO::GetItem(TypeObject category, const std::string& groupKey, int32_t index) const {
  const ItemGroup* g = FindGroup(category, groupKey);
  // A group of 3 accepts 0 to 2. The -1 that GetIndexItem gives for an unlisted item ends here as
  // null.
  if (!g || index < 0 || static_cast<size_t>(index) >= g->items.size()) return nullptr;
  // The group keeps ownership; callers get a plain pointer that lives as long as the entry does.
  return g->items[static_cast<size_t>(index)].get();
}

std::optional<CatalogueItem> ConfigSO::GetLockItem(const UserData& userData) const {
  for (auto& [category, groups] : userData.items)
    for (auto& [groupKey, indices] : groups)
      for (auto& [index, value] : indices) {
        // In the saved table 0 means locked. The walk follows the order of that table, not the
        // catalogue's.
        if (value != 0) continue;
        // Only the first locked entry counts; one the catalogue no longer has gives none.
        ItemData* item = GetItem(category, groupKey, index);
        if (!item) return std::nullopt;
        return CatalogueItem{{category, groupKey, index}, item};
      }
  return std::nullopt;
}

std::optional<CatalogueItem> ConfigSO::GetLockItem() const {
  SaveManager* save = SaveManager::instance.Get();
  return save ? GetLockItem(save->userData) : std::nullopt;
}

// Compares addresses, not contents: a copy of an entry counts as not listed. An entry filed twice
// gives its first place.
ItemIdentity ConfigSO::GetIndexItem(const ItemData* item) const {
  if (item)
    for (auto& c : itemDatas)
      for (auto& g : c.groups)
        for (size_t i = 0; i < g.items.size(); ++i)
          if (g.items[i].get() == item) return {c.type, g.key, static_cast<int32_t>(i)};
  return {TypeObject::human, "", -1};
}

const MapData* ConfigSO::FindMapByScene(const std::string& sceneKey) const {
  for (auto& m : defaultMaps)
    if (m.mapName == sceneKey) return &m;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Loading

namespace {

using engine::DataReader;

std::vector<std::shared_ptr<engine::AudioClip>> Clips(const DataReader& r, const char* field) {
  return r.Has(field) ? r.Refs<engine::AudioClip>(field) : std::vector<std::shared_ptr<engine::AudioClip>>{};
}

// Falls back to human for a name that is unknown, so reading can go on; the name is reported when
// the field is present.
TypeObject ReadType(const DataReader& r, const char* field) {
  std::string name = r.Get<std::string>(field);
  if (auto t = TypeObjectFromName(name)) return *t;
  if (r.Has(field)) r.Error(field, "'" + name + "' is not a catalogue category");
  return TypeObject::human;
}

InGameCurrency ReadCurrency(const DataReader& r) {
  return {r.Get<std::string>("id", ""), r.Get<int>("amount", 0)};
}

void ReadPercent(const DataReader& r, const char* field, int32_t& out) {
  out = r.Get<int>(field, 0);
  // Both ends are allowed: 0 and 100 pass, -1 and 101 are reported.
  if (out < 0 || out > 100) r.Error(field, "must be a percentage from 0 to 100, got " + std::to_string(out));
}

void NotNegative(const DataReader& r, const char* field, float value) {
  // The second test catches NaN, which is unequal to itself and would slip past the first, since
  // NaN < 0 is false. Zero passes.
  if (value < 0 || value != value) r.Error(field, "must not be negative, got " + std::to_string(value));
}

ObjectStat ReadStat(const DataReader& r) {
  ObjectStat s;
  s.atk = r.Get<int>("atk", 0);
  s.hp = r.Get<int>("hp", 0);
  if (s.hp < 0) r.Error("hp", "must not be negative, got " + std::to_string(s.hp));
  s.movementSpeed = r.Get<float>("movementSpeed", 0);
  s.reloadTime = r.Get<float>("reloadTime", 0);
  s.projectileSpeed = r.Get<float>("projectileSpeed", 0);
  ReadPercent(r, "fireResistance", s.fireResistance);
  ReadPercent(r, "poisonResistance", s.poisonResistance);
  return s;
}

// The fields every catalogue entry shares.
void ReadItem(ItemData& d, const DataReader& r) {
  d.title = r.Get<std::string>("title");
  // Needs the title read first, because an entry without a name takes its title as the name, and
  // GetId returns that name.
  d.name = r.Get<std::string>("name", d.title);
  d.iconTexture = r.OptionalRef<engine::Sprite>("iconTexture");
  d.category = r.Get<std::string>("category", "");
  d.description = r.Get<std::string>("description", "");
  if (r.Has("pricesOption"))
    d.pricesOption = r.Enum<PricesOption>("pricesOption", {{"Alternative", PricesOption::Alternative},
                                                           {"Requisite", PricesOption::Requisite}});
  if (r.Has("price")) d.price = ReadCurrency(r.Child("price"));
  // Prices are appended, so this expects a freshly made entry; reading twice into one would double
  // the list.
  if (r.Has("prices"))
    for (auto& p : r.Elements("prices")) d.prices.push_back(ReadCurrency(p));
  d.canBuyOnlyOnce = r.Get<bool>("canBuyOnlyOnce", false);
  if (r.Has("stat")) d.stat = ReadStat(r.Child("stat"));
  // The entry's own type, read apart from the category it is filed under. The two may differ:
  // SpawnCategory looks at this one to send blocks to blockBuilder.
  d.type = ReadType(r, "type");
  d.isLock = r.Get<bool>("isLock", false);
  d.destroyClips = Clips(r, "destroyClips");
}

// For entry types that read nothing beyond the shared fields. A type that gains a field of its own
// needs a reader like the one for BuilderData, or the field keeps its default.
template <class T> void RegisterPlain(engine::AssetRegistry& registry, const std::string& tag) {
  registry.RegisterEntryType<ItemData, T>(tag, [](T& d, const DataReader& r) { ReadItem(d, r); });
}

// Every weapon field may be left out: an entry then keeps the defaults a new weapon gets.
void ReadWeaponOwn(WeaponData& d, const DataReader& r) {
  // Here and below the current value is passed as the fallback, so the defaults live in WeaponData
  // alone.
  d.isLeftHand = r.Get<bool>("isLeftHand", d.isLeftHand);
  d.equipPosition = r.Get<int>("equipPosition", d.equipPosition);
  d.projectileId = r.Get<int>("projectileId", d.projectileId);
  if (d.projectileId < 0) r.Error("projectileId", "must not be negative, got " + std::to_string(d.projectileId));
  d.range = r.Get<float>("range", d.range);
  NotNegative(r, "range", d.range);
  d.forceThreshHold = r.Get<float>("forceThreshHold", d.forceThreshHold);
  NotNegative(r, "forceThreshHold", d.forceThreshHold);
  d.attackInterval = r.Get<float>("attackInterval", d.attackInterval);
  // A gun on auto fires once per interval: zero would fire every frame.
  if (!(d.attackInterval > 0)) r.Error("attackInterval", "must be above 0, got " + std::to_string(d.attackInterval));
  d.hit = r.OptionalRef<ComboHit>("hit");
  d.attackName = r.Get<std::string>("attackName", d.attackName);
  d.attackTime = r.Get<float>("attackTime", d.attackTime);
  NotNegative(r, "attackTime", d.attackTime);
  d.attackClip = r.OptionalRef<engine::AudioClip>("attackClip");
  d.forcePushForce = r.Get<float>("forcePushForce", d.forcePushForce);
  d.claimedPosition = r.Get<engine::Vec3>("claimedPosition", d.claimedPosition);
  d.claimedRotation = r.Get<engine::Vec3>("claimedRotation", d.claimedRotation);
}

void ReadWeapon(WeaponData& d, const DataReader& r) { ReadWeaponFields(d, r); }

void ReadMeleeWeapon(WeaponMeleeData& d, const DataReader& r) {
  // Shared and weapon fields come first; the lines after it add only what melee weapons have.
  ReadWeaponFields(d, r);
  d.hitClip = r.OptionalRef<engine::AudioClip>("hitClip");
  d.hitEffect = ReadEffectName(r, "hitEffect", d.hitEffect);
  d.canStab = r.Get<bool>("canStab", d.canStab);
  d.forceToStab = r.Get<float>("forceToStab", d.forceToStab);
  NotNegative(r, "forceToStab", d.forceToStab);
}

void ReadGunWeapon(WeaponGunData& d, const DataReader& r) {
  ReadWeaponFields(d, r);
  d.reloadOneAmmoAtATime = r.Get<bool>("reloadOneAmmoAtATime", d.reloadOneAmmoAtATime);
  d.reloadDuration = r.Get<float>("reloadDuration", d.reloadDuration);
  NotNegative(r, "reloadDuration", d.reloadDuration);
  d.unlimitAmmo = r.Get<bool>("unlimitAmmo", d.unlimitAmmo);
  d.maxAmmo = r.Get<int>("maxAmmo", d.maxAmmo);
  if (d.maxAmmo < 0) r.Error("maxAmmo", "must not be negative, got " + std::to_string(d.maxAmmo));
  d.maxReserveAmmo = r.Get<int>("maxReserveAmmo", d.maxReserveAmmo);
  if (d.maxReserveAmmo < 0)
    r.Error("maxReserveAmmo", "must not be negative, got " + std::to_string(d.maxReserveAmmo));
}

MapData ReadMap(const DataReader& r, int position) {
  MapData m;
  m.id = r.Get<int>("id", position);
  // A map may leave its id out and gets its position, counted from 0: the third map has id 2. A
  // written id has to agree with that, so moving a map in the list means renumbering.
  if (m.id != position) r.Error("id", "a map's id is its position in the list (" + std::to_string(position) + ")");
  m.isUnlock = r.Get<bool>("isUnlock", false);
  m.isHide = r.Get<bool>("isHide", false);
  m.mapName = r.Get<std::string>("mapName");
  return m;
}

void ReadConfig(ConfigSO& c, const DataReader& r) {
  c.defaultMapUnlock = r.Get<int>("defaultMapUnlock", c.defaultMapUnlock);
  c.explodeImmediatelyRadius = r.Get<float>("explodeImmediatelyRadius", c.explodeImmediatelyRadius);
  c.explodeSpeed = r.Get<float>("explodeSpeed", c.explodeSpeed);
  // Zero is refused along with negative values, as it would make the blast delays infinite.
  if (c.explodeSpeed <= 0) r.Error("explodeSpeed", "must be above 0 (blast delays divide by it)");
  c.rotatingTime = r.Get<float>("rotatingTime", c.rotatingTime);
  c.ragdollExplodeRate = r.Get<float>("ragdollExplodeRate", c.ragdollExplodeRate);
  c.timeSyringerPump = r.Get<float>("timeSyringerPump", c.timeSyringerPump);
  c.maxSize = r.Get<float>("maxSize", c.maxSize);
  c.outlineSize = r.Get<float>("outlineSize", c.outlineSize);
  if (r.Has("deadBound")) {
    DataReader b = r.Child("deadBound");
    c.deadBound.center = b.Get<engine::Vec3>("center");
    c.deadBound.extents = b.Get<engine::Vec3>("extents");
  }
  auto maps = r.Has("defaultMaps") ? r.Elements("defaultMaps") : std::vector<DataReader>{};
  for (size_t i = 0; i < maps.size(); ++i) c.defaultMaps.push_back(ReadMap(maps[i], static_cast<int>(i)));
  c.explosiveLayer = r.Get<int>("explosiveLayer", c.explosiveLayer);
  if (r.Has("bloodMaterials")) c.bloodMaterials = r.Refs<engine::Material>("bloodMaterials");
  c.burnColor = r.Get<engine::Color>("burnColor", c.burnColor);
  c.freezeColor = r.Get<engine::Color>("freezeColor", c.freezeColor);
  c.poisonColor = r.Get<engine::Color>("poisonColor", c.poisonColor);
  c.poisonDissolveColor = r.Get<engine::Color>("poisonDissolveColor", c.poisonDissolveColor);
  DataReader catalogue = r.Child("itemDatas");
  // Three levels are walked: category name, group key, entries. The first entry of group "a" under
  // human becomes GetItem(TypeObject::human, "a", 0). A category with a bad name is reported and
  // skipped, and the rest are still read.
  for (auto& [categoryName, groups] : r.Members("itemDatas")) {
    auto type = TypeObjectFromName(categoryName);
    if (!type) {
      r.Error("itemDatas." + categoryName, "'" + categoryName + "' is not a catalogue category");
      continue;
    }
    // FindCategory stops at its first match, so a second block for the same category could never
    // be reached.
    if (c.FindCategory(*type)) {
      r.Error("itemDatas." + categoryName, "the category is listed twice");
      continue;
    }
    ItemCategory category{*type, {}};
    for (auto& [groupKey, entries] : catalogue.Members(categoryName)) {
      ItemGroup group{groupKey, {}};
      // Ownership moves from the reader's pointer to the group. The order of the data becomes the
      // index used by GetItem and by the saved unlock table, so an entry inserted in the middle
      // shifts the identity of those after it; adding at the end keeps them.
      for (auto& e : groups.Entries<ItemData>(groupKey)) group.items.push_back(std::shared_ptr<ItemData>(e.release()));
      category.groups.push_back(std::move(group));
    }
    c.itemDatas.push_back(std::move(category));
  }
  c.normalBG = r.OptionalRef<engine::Sprite>("normalBG");
  c.timeBurnSpread = r.Get<float>("timeBurnSpread", c.timeBurnSpread);
}

}  // namespace

// Stands outside the unnamed namespace, so weapon readers in other source files can link to it.
// The shared fields are read before the weapon's own.
void ReadWeaponFields(WeaponData& d, const engine::DataReader& r) {
  ReadItem(d, r);
  ReadWeaponOwn(d, r);
}

// The strings are the tags that data files name, so renaming one breaks the files that use it.
// Entry types have to be registered before a configuration that contains them is read.
void ConfigSO::Register(engine::AssetRegistry& registry) {
  RegisterPlain<ObjectData>(registry, "ObjectData");
  RegisterPlain<MechanicData>(registry, "MechanicData");
  RegisterPlain<ToolData>(registry, "ToolData");
  registry.RegisterEntryType<ItemData, WeaponData>("WeaponData", ReadWeapon);
  registry.RegisterEntryType<ItemData, WeaponMeleeData>("WeaponMeleeData", ReadMeleeWeapon);
  registry.RegisterEntryType<ItemData, WeaponGunData>("WeaponGunData", ReadGunWeapon);
  WeaponStreamData::Register(registry);
  RegisterPlain<ExplosiveData>(registry, "ExplosiveData");
  RegisterPlain<ExplosiveTimerData>(registry, "ExplosiveTimerData");
  RegisterPlain<SyringerData>(registry, "SyringerData");
  RegisterPlain<PowerDataSO>(registry, "PowerDataSO");
  registry.RegisterEntryType<ItemData, BuilderData>("BuilderData", [](BuilderData& d, const DataReader& r) {
    ReadItem(d, r);
    d.forceToHit = r.Get<float>("forceToHit", d.forceToHit);
    // Written as a negated comparison so that NaN is refused too, together with zero and negative
    // values.
    if (!(d.forceToHit > 0)) r.Error("forceToHit", "must be above 0 (impact damage divides by it)");
  });
  registry.RegisterDataType<ConfigSO>("ConfigSO", ReadConfig);
}
