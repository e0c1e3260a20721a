// The catalogue and its lookups, the entry chain, and the checks content gets at load.
#include <gtest/gtest.h>

#include <fstream>

#include "content/ContentRegistry.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "frame/SoundManager.h"
#include "sandbox/CombatSystem/ComboHit.h"
#include "sandbox/GameData/BuilderData.h"
#include "sandbox/GameData/ConfigSO.h"
#include "sandbox/GameData/ObjectData.h"
#include "sandbox/GameData/UserData.h"
#include "sandbox/GameData/WeaponData.h"
#include "sandbox/PoolTemplates.h"
#include "sandbox/SandboxFixture.h"
#include "support/TestRuntime.h"

using testing_support::TempDir;
using testing_support::TestRuntime;

namespace {

// Builds a saved table from (category, group, index, value) rows, where value 1 means unlocked and
// 0 locked. Indices may leave gaps, and a repeated row would overwrite the earlier one.
UserData TableOf(std::initializer_list<std::tuple<TypeObject, const char*, int, int>> entries) {
  UserData d;
  for (auto& [c, g, i, v] : entries) d.GroupFor(c, g)[i] = v;
  return d;
}

}  // namespace

TEST(Catalogue, GetLockItemGivesTheFirstLockedEntryWithItsIdentity) {
  auto config = sandbox_test::MakeConfig();
  ItemData* plank = config->GetItem(TypeObject::builder, "objects", 1);
  ASSERT_NE(plank, nullptr);

  // Only the first locked row counts. If it points at nothing in the catalogue, the search gives
  // no item instead of moving on: in the last two cases a later locked row, "objects" 1 or
  // "blocks" 0, is still there and must not be returned.
  struct Case {
    const char* what;
    UserData table;
    ItemData* item;
  } cases[] = {
      {"all unlocked", TableOf({{TypeObject::builder, "objects", 0, 1}, {TypeObject::builder, "objects", 1, 1}}), nullptr},
      {"empty table", UserData{}, nullptr},
      {"first locked is present",
       TableOf({{TypeObject::builder, "objects", 0, 1}, {TypeObject::builder, "objects", 1, 0}}), plank},
      {"first locked names a vanished group",
       TableOf({{TypeObject::builder, "gone", 0, 0}, {TypeObject::builder, "objects", 1, 0}}), nullptr},
      {"first locked is past the end of its group",
       TableOf({{TypeObject::builder, "objects", 1, 1}, {TypeObject::builder, "objects", 5, 0},
                {TypeObject::builder, "blocks", 0, 0}}),
       nullptr},
  };
  for (auto& c : cases) {
    auto found = config->GetLockItem(c.table);
    // Accepts either an empty result or a result without an item as "nothing found".
    EXPECT_EQ(found ? found->item : nullptr, c.item) << c.what;
    if (found && c.item) {
      EXPECT_EQ(found->identity, (ItemIdentity{TypeObject::builder, "objects", 1})) << c.what;
    }
  }
}

TEST(Catalogue, GetIndexItemAndGetItemEdges) {
  auto config = sandbox_test::MakeConfig();
  // Index 1 is the builder category in the test catalogue, with "objects" as group 0 and "blocks"
  // as group 1. The reference stays valid below because the push goes into the other group's
  // vector.
  auto& objects = config->itemDatas[1].groups[0].items;
  // The same entry listed twice: its first place counts.
  config->itemDatas[1].groups[1].items.push_back(objects[0]);
  EXPECT_EQ(config->GetIndexItem(objects[0].get()), (ItemIdentity{TypeObject::builder, "objects", 0}));
  EXPECT_EQ(config->GetIndexItem(config->itemDatas[1].groups[1].items[0].get()),
            (ItemIdentity{TypeObject::builder, "blocks", 0}));
  BuilderData stranger;
  // An unlisted entry still reports the human category, so only index -1 tells a miss from a real
  // place.
  EXPECT_EQ(config->GetIndexItem(&stranger), (ItemIdentity{TypeObject::human, "", -1}));
  EXPECT_EQ(config->GetIndexItem(nullptr).index, -1);

  EXPECT_EQ(config->GetItem(TypeObject::builder, "objects", 2), nullptr) << "past the end";
  EXPECT_EQ(config->GetItem(TypeObject::builder, "objects", -1), nullptr);
  EXPECT_EQ(config->GetItem(TypeObject::gun, "objects", 0), nullptr);
  // Both entries sit under the builder category, yet the block spawns as blockBuilder. The listed
  // category alone does not decide which kind is spawned.
  EXPECT_EQ(ConfigSO::SpawnCategory(TypeObject::builder, *config->itemDatas[1].groups[1].items[0]),
            TypeObject::blockBuilder);
  EXPECT_EQ(ConfigSO::SpawnCategory(TypeObject::builder, *objects[0]), TypeObject::builder);
}

TEST(Catalogue, StatMultiTruncatesAndEntriesAnswerAsProducts) {
  ObjectStat s;
  s.atk = 7;
  s.hp = 100;
  s.movementSpeed = 2;
  s.fireResistance = 40;
  s.Multi(1.5f);
  // 7 * 1.5 = 10.5 is cut to 10, while the float speed keeps its fraction. Resistance is not
  // scaled at all: it stays 40, not 60.
  EXPECT_EQ(s.atk, 10);
  EXPECT_EQ(s.hp, 150);
  EXPECT_FLOAT_EQ(s.movementSpeed, 3);
  EXPECT_EQ(s.fireResistance, 40);
  ObjectStat small;
  small.hp = 3;
  small.Multi(0.5f);
  // 3 * 0.5 = 1.5 is cut to 1, not rounded to 2.
  EXPECT_EQ(small.hp, 1);

  BuilderData item;
  // The lock flag on the entry does not affect IsUnlock, which answers true regardless.
  item.isLock = true;
  EXPECT_EQ(item.GetPriceText(), "N/A");
  EXPECT_TRUE(item.IsUnlock());
  EXPECT_FALSE(item.CanBuy()) << "every item counts as bought";
  std::string message;
  item.Buy([&](bool ok, const std::string& m) { message = ok ? "ok" : m; });
  // Read straight after the call, so Buy must run its callback before it returns.
  EXPECT_EQ(message, "Cannot buy item.");
}

TEST(Catalogue, DestroyClips) {
  TestRuntime t;
  auto hit = engine::AudioClip::Create("hit", 1, 8000, std::vector<float>(80, 0.1f));
  auto prefab = std::make_shared<SoundPrefab>();
  // With a single clip in the list, any choice from it gives the same result, so the test can
  // compare against it directly.
  prefab->manHitVoiceClips = {hit};
  auto* o = engine::SceneObject::Create("SoundManager");
  o->AddComponent<SoundManager>()->soundPrefab = prefab;
  engine::SceneObject::Create("SFX", &o->transform())->AddComponent<engine::AudioSource>();
  engine::SceneObject::Create("Music", &o->transform())->AddComponent<engine::AudioSource>();
  // Lets the sound manager start up with its two child sources before GetDestroyClip relies on it.
  t.Frames(1);

  ItemData plain;
  ObjectData object;
  EXPECT_EQ(plain.GetDestroyClip(), nullptr) << "an empty list gives no clip";
  EXPECT_EQ(object.GetDestroyClip(), hit) << "a plain object falls back to a man-hit voice";
  auto own = engine::AudioClip::Create("crack", 1, 8000, std::vector<float>(80, 0.1f));
  // An entry's own clips take precedence over the man-hit fallback.
  object.destroyClips = {own};
  EXPECT_EQ(object.GetDestroyClip(), own);
}

// --- Loading ---

struct CatalogueFiles : testing::Test {
  TestRuntime t;
  TempDir dir;
  // Registers the two types that the tests' JSON files name in "$type". A test that uses another
  // top-level type, such as ComboHit, has to register it itself.
  void SetUp() override {
    ConfigSO::Register(engine::AssetRegistry::Current());
    PoolTemplates::Register(engine::AssetRegistry::Current());
  }
  // The stream is a temporary, so the file is closed and complete by the end of the statement.
  // Writing the same name again replaces the old contents.
  void Write(const std::string& name, const std::string& json) { std::ofstream(dir.path() / (name + ".json")) << json; }
  // Wraps the text in a catalogue with one builder group, "objects", and returns the problems
  // found, so an empty list means valid content. The text may hold several entries separated by
  // commas. The check covers the whole data folder, so other files a test needs must be written
  // before this call.
  std::vector<std::string> Load(const std::string& entry) {
    Write("config", R"({"$type": "ConfigSO", "defaultMaps": [{"mapName": "Map 0", "isUnlock": true}],
      "itemDatas": {"builder": {"objects": [)" + entry + R"(]}}})");
    auto& assets = engine::AssetRegistry::Current();
    assets.SetDataRoot(dir.path());
    // Must live until the return, so that it covers the messages logged during the check.
    engine::LogCapture quiet;
    return assets.CheckContent();
  }
};

TEST_F(CatalogueFiles, BadEntriesAreReportedByName) {
  struct Case {
    const char* entry;
    const char* fragment;
  } cases[] = {
      {R"({"$type": "BuilderData", "title": "Crate", "type": "builder", "stat": {"hp": -1}})", "objects[0].stat.hp"},
      {R"({"$type": "BuilderData", "title": "Crate", "type": "builder", "stat": {"fireResistance": 101}})",
       "objects[0].stat.fireResistance"},
      {R"({"$type": "BuilderData", "title": "Crate", "type": "builder", "stat": {"poisonResistance": -5}})",
       "objects[0].stat.poisonResistance"},
      {R"({"$type": "BuilderData", "title": "Crate", "type": "builder", "forceToHit": 0})", "objects[0].forceToHit"},
      {R"({"$type": "BuilderData", "title": "Crate", "type": "cheese"})", "objects[0].type"},
      {R"({"$type": "Sausage", "title": "Crate", "type": "builder"})", "objects[0].$type"},
  };
  for (auto& c : cases) {
    auto problems = Load(c.entry);
    // Stops the test here on an empty list, because the next lines read problems[0].
    ASSERT_FALSE(problems.empty()) << c.entry;
    EXPECT_NE(problems[0].find(c.fragment), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("config"), std::string::npos) << "names the file: " << problems[0];
  }
  // Zero hp is the lowest accepted value, where -1 above is refused.
  EXPECT_TRUE(Load(R"({"$type": "BuilderData", "title": "Crate", "type": "builder", "stat": {"hp": 0}})").empty());
}

TEST_F(CatalogueFiles, WeaponEntriesReadTheirFieldsKeepDefaultsAndNameBadOnes) {
  // The loaded catalogue, kept alive while its entry is read.
  std::shared_ptr<ConfigSO> config;
  // Rewrites the catalogue with one weapon and returns a raw pointer into it. The pointer lasts
  // only while config holds that catalogue, so the next call may leave it dangling: finish with
  // one weapon before loading another. Failures inside are reported with EXPECT, since ASSERT
  // cannot be used in a function that returns a value.
  auto weapon = [&](const std::string& extra) -> WeaponData* {
    EXPECT_TRUE(Load(R"({"$type": "WeaponData", "title": "Sword", "type": "melee")" + extra + "}").empty()) << extra;
    config = engine::AssetRegistry::Current().Load<ConfigSO>("config");
    return config ? dynamic_cast<WeaponData*>(config->GetItem(TypeObject::builder, "objects", 0)) : nullptr;
  };
  // The hit file must be registered and on disk before an entry refers to it, and the file name
  // "Strong" is the name that the entry uses.
  ComboHit::Register(engine::AssetRegistry::Current());
  Write("Strong", R"({"$type": "ComboHit", "damage": 150})");
  WeaponData* bare = weapon("");
  ASSERT_NE(bare, nullptr);
  // From here on the values are the defaults for fields the entry leaves out; a missing hit or
  // clip stays null and is not reported as a problem.
  EXPECT_FALSE(bare->isLeftHand);
  EXPECT_EQ(bare->range, 2);
  EXPECT_EQ(bare->forceThreshHold, 5);
  EXPECT_FLOAT_EQ(bare->attackInterval, 0.4f);
  EXPECT_FLOAT_EQ(bare->attackTime, 0.4f);
  EXPECT_EQ(bare->hit, nullptr);
  EXPECT_EQ(bare->attackClip, nullptr);

  WeaponData* full = weapon(R"(, "isLeftHand": true, "equipPosition": 2, "projectileId": 3, "range": 1.5,
      "forceThreshHold": 7, "attackInterval": 0.2, "attackName": "Swing", "attackTime": 0.6, "forcePushForce": 4,
      "claimedPosition": [0.1, 0.2, 0], "claimedRotation": [0, 0, 90],
      "hit": "Strong")");
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(full->isLeftHand);
  EXPECT_EQ(full->equipPosition, 2);
  EXPECT_EQ(full->projectileId, 3);
  EXPECT_FLOAT_EQ(full->range, 1.5f);
  EXPECT_FLOAT_EQ(full->forceThreshHold, 7);
  EXPECT_FLOAT_EQ(full->attackInterval, 0.2f);
  EXPECT_EQ(full->attackName, "Swing");
  EXPECT_FLOAT_EQ(full->attackTime, 0.6f);
  EXPECT_FLOAT_EQ(full->forcePushForce, 4);
  EXPECT_EQ(full->claimedPosition, engine::Vec3(0.1f, 0.2f, 0));
  EXPECT_EQ(full->claimedRotation, engine::Vec3(0, 0, 90));
  ASSERT_NE(full->hit, nullptr);
  EXPECT_EQ(full->hit->damage, 150);

  // Types are matched strictly: 1 is not a bool, a rotation needs all three numbers, and a hit
  // must be the name of an existing asset, not an inline object.
  struct Case {
    const char* extra;
    const char* fragment;
  } cases[] = {
      {R"(, "range": "far")", "objects[0].range"},
      {R"(, "isLeftHand": 1)", "objects[0].isLeftHand"},
      {R"(, "claimedRotation": [0, 90])", "objects[0].claimedRotation"},
      {R"(, "hit": "Hits/Nowhere")", "objects[0].hit"},
      {R"(, "hit": {"damage": 150})", "objects[0].hit"},
      {R"(, "attackClip": "Audio/nothing-here")", "objects[0].attackClip"},
  };
  for (auto& c : cases) {
    // The cast to std::string is needed because two C strings cannot be joined with +.
    auto problems = Load(R"({"$type": "WeaponData", "title": "Sword", "type": "melee")" + std::string(c.extra) + "}");
    ASSERT_FALSE(problems.empty()) << c.extra;
    EXPECT_NE(problems[0].find(c.fragment), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("config"), std::string::npos) << "names the file: " << problems[0];
  }
}

TEST_F(CatalogueFiles, BladeAndGunEntriesAddTheirOwnFieldsOverTheWeaponOnes) {
  std::shared_ptr<ConfigSO> config;
  // Works like the weapon helper above but leaves the cast to the caller. Each call replaces
  // config, so the pointer from the previous call must not be used afterwards.
  auto entry = [&](const std::string& json) -> ItemData* {
    EXPECT_TRUE(Load(json).empty()) << json;
    config = engine::AssetRegistry::Current().Load<ConfigSO>("config");
    return config ? config->GetItem(TypeObject::builder, "objects", 0) : nullptr;
  };
  auto* blade = dynamic_cast<WeaponMeleeData*>(entry(R"({"$type": "WeaponMeleeData", "title": "Sword", "type": "melee"})"));
  ASSERT_NE(blade, nullptr);
  EXPECT_EQ(blade->hitEffect, EffectName::MeleeImpact);
  EXPECT_FALSE(blade->canStab);
  EXPECT_FLOAT_EQ(blade->forceToStab, 10);
  EXPECT_FLOAT_EQ(blade->range, 2) << "the weapon defaults hold for the kinds too";
  // Assigns blade anew, since the earlier entry belonged to the catalogue just replaced.
  blade = dynamic_cast<WeaponMeleeData*>(entry(R"({"$type": "WeaponMeleeData", "title": "Sword", "type": "melee",
      "attackName": "Slash", "hitEffect": "SaberBlueHit", "canStab": true, "forceToStab": 6})"));
  ASSERT_NE(blade, nullptr);
  EXPECT_EQ(blade->attackName, "Slash");
  EXPECT_EQ(blade->hitEffect, EffectName::SaberBlueHit);
  EXPECT_TRUE(blade->canStab);
  EXPECT_FLOAT_EQ(blade->forceToStab, 6);

  // The stat block is read together with the gun's own fields, and the omitted reload flag keeps
  // its default of false.
  auto* gun = dynamic_cast<WeaponGunData*>(entry(R"({"$type": "WeaponGunData", "title": "Rifle", "type": "gun",
      "projectileId": 1, "stat": {"atk": 30, "projectileSpeed": 40}, "maxAmmo": 30, "unlimitAmmo": true})"));
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->projectileId, 1);
  EXPECT_EQ(gun->stat.atk, 30);
  EXPECT_FLOAT_EQ(gun->stat.projectileSpeed, 40);
  EXPECT_EQ(gun->maxAmmo, 30);
  EXPECT_TRUE(gun->unlimitAmmo);
  EXPECT_FALSE(gun->reloadOneAmmoAtATime);

  // Besides wrong types, these cover ranges: negative force, range, projectile id and ammo are
  // refused, and so is a gun's attack interval of exactly 0. An effect has to be given by a known
  // name, so the number 10 fails just as "Sparkles" does.
  struct Case {
    const char* entry;
    const char* fragment;
  } cases[] = {
      {R"({"$type": "WeaponMeleeData", "title": "S", "type": "melee", "hitEffect": "Sparkles"})", "objects[0].hitEffect"},
      {R"({"$type": "WeaponMeleeData", "title": "S", "type": "melee", "hitEffect": 10})", "objects[0].hitEffect"},
      {R"({"$type": "WeaponMeleeData", "title": "S", "type": "melee", "forceToStab": -1})", "objects[0].forceToStab"},
      {R"({"$type": "WeaponMeleeData", "title": "S", "type": "melee", "range": -2})", "objects[0].range"},
      {R"({"$type": "WeaponGunData", "title": "G", "type": "gun", "attackInterval": 0})", "objects[0].attackInterval"},
      {R"({"$type": "WeaponGunData", "title": "G", "type": "gun", "projectileId": -1})", "objects[0].projectileId"},
      {R"({"$type": "WeaponGunData", "title": "G", "type": "gun", "maxAmmo": -3})", "objects[0].maxAmmo"},
      {R"({"$type": "WeaponGunData", "title": "G", "type": "gun", "reloadDuration": "slow"})", "objects[0].reloadDuration"},
  };
  for (auto& c : cases) {
    auto problems = Load(c.entry);
    ASSERT_FALSE(problems.empty()) << c.entry;
    EXPECT_NE(problems[0].find(c.fragment), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("config"), std::string::npos) << "names the file: " << problems[0];
  }
}

TEST_F(CatalogueFiles, EveryCatalogueItemNeedsAPlaceAmongTheTemplates) {
  // The template name must be registered first, or the check would also complain about "Crate" and
  // the count of one problem below would fail.
  engine::AssetRegistry::Current().RegisterPrefab(
      "Crate", [](engine::Transform* parent) { return engine::SceneObject::Create("Crate", parent); });
  // Templates pair with catalogue items by position: "Crate" fills slot 0, and slot 1 is absent,
  // so only the second item, Plank, is reported.
  Write("PoolTemplates", R"({"$type": "PoolTemplates", "config": "config", "objects": {"builder": {"objects": ["Crate"]}}})");
  auto two = R"({"$type": "BuilderData", "title": "Crate", "type": "builder"},
                {"$type": "BuilderData", "title": "Plank", "type": "builder"})";
  auto problems = Load(two);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("'Plank'"), std::string::npos) << problems[0];

  Write("PoolTemplates", R"({"$type": "PoolTemplates", "config": "config", "objects": {"builder": {"objects": null}}})");
  EXPECT_TRUE(Load(two).empty()) << "a group of a kind not built yet is listed as null";
  // A null slot counts as a place, so Plank passes this time. The single problem is slot 0, which
  // names a template that nobody registered.
  Write("PoolTemplates", R"({"$type": "PoolTemplates", "config": "config", "objects": {"builder": {"objects": ["Nope", null]}}})");
  problems = Load(two);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("no template 'Nope'"), std::string::npos) << problems[0];
}

TEST(ShippedCatalogue, HasEveryCategoryMapsAndALockedItem) {
  TestRuntime t;
  // Registers the real content types, and no data root is set, so this test reads the game's own
  // catalogue and not a temporary one.
  content::RegisterAll();
  auto config = engine::AssetRegistry::Current().Load<ConfigSO>("config");
  ASSERT_NE(config, nullptr);
  std::vector<TypeObject> order;
  for (auto& c : config->itemDatas) order.push_back(c.type);
  // Compares the whole list, so adding, removing or reordering a category in the shipped catalogue
  // fails here.
  EXPECT_EQ(order, (std::vector<TypeObject>{TypeObject::human, TypeObject::melee, TypeObject::gun, TypeObject::explosive,
                                            TypeObject::builder, TypeObject::tool, TypeObject::mechanic,
                                            TypeObject::chemistry, TypeObject::power}));
  // Guards the indexing below, which reads maps 0 to 2.
  ASSERT_GE(config->defaultMaps.size(), 3u);
  EXPECT_EQ(config->defaultMaps[0].mapName, "Map 0");
  EXPECT_TRUE(config->defaultMaps[0].isUnlock);
  EXPECT_FALSE(config->defaultMaps[1].isUnlock);
  EXPECT_TRUE(config->defaultMaps[2].isHide);
  UserData fresh;
  // The table has to be filled from the catalogue first, because an empty one never yields a
  // locked item.
  fresh.InitItemData(*config);
  EXPECT_TRUE(config->GetLockItem(fresh).has_value());
  EXPECT_NE(config->FindGroup(TypeObject::builder, "blocks"), nullptr);
}
