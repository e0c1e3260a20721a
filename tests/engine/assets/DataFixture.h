/*
 * Gives asset tests two data types that refer to each other and a registry able to read them.
 * SetUp points the current registry at a temporary folder and registers every type with the
 * function that fills it. A test then writes JSON under a key and loads that key, and the registry
 * passes the matching function a DataReader. References are followed through that reader, so
 * loading one plan can read several files.
 */
#pragma once
// Data classes of a small made-up game, their readers, and a temporary data folder to write
// content into.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Runtime.h"
#include "support/TestRuntime.h"

namespace assets_test {

using namespace engine;

struct Weapon : DataAsset {
  std::string title;
  int damage = 0;
  float reach = 0;
  Color tint{1};
  std::vector<std::string> tags;
};

struct Step {
  // Entries are deleted through Step pointers, which needs a virtual destructor; it also makes
  // dynamic_cast on them possible.
  virtual ~Step() = default;
};
struct MoveStep : Step {
  Vec3 to{0};
};
struct WaitStep : Step {
  float seconds = 0;
};

struct Plan : DataAsset {
  std::vector<std::unique_ptr<Step>> steps;
  std::vector<std::pair<std::string, int>> costs;  // authored order
  std::shared_ptr<Weapon> weapon;
  std::vector<std::shared_ptr<Weapon>> spares;
  Prefab marker;
  std::weak_ptr<Plan> next;  // may point back: a cycle holds its link back weakly
  std::string scene;
};

inline void ReadWeapon(Weapon& w, const DataReader& r) {
  w.title = r.Get<std::string>("title");
  w.damage = r.Get<int>("damage");
  w.reach = r.Get<float>("reach", 1.5f);
  w.tint = r.Get<Color>("tint", Color(1));
  w.tags = r.Get<std::vector<std::string>>("tags", {});
  // Get accepts -4 as a valid int, so the range rule has to be applied here, after the read.
  if (w.damage < 0) r.Error("damage", "must not be negative");
}

inline void ReadPlan(Plan& p, const DataReader& r) {
  p.steps = r.Entries<Step>("steps");
  // Appending in the order Members yields, into a vector and not a map, is what keeps the authored
  // order.
  for (auto& [name, cost] : r.Members("costs")) p.costs.emplace_back(name, cost.As<int>());
  p.weapon = r.Ref<Weapon>("weapon");
  if (r.Has("spares")) p.spares = r.Refs<Weapon>("spares");
  // False makes the template optional: a plan without "marker" loads with no error.
  p.marker = r.PrefabRef("marker", false);
  p.next = r.OptionalRef<Plan>("next");
  if (r.Has("scene")) p.scene = r.SceneKey("scene");
}

struct DataFixture : testing::Test {
  testing_support::TempDir dir;
  testing_support::TestRuntime t;
  // Members are initialised in the order declared, so the test runtime already exists when
  // Current() is called.
  AssetRegistry& assets = AssetRegistry::Current();

  void SetUp() override {
    assets.SetDataRoot(dir.path());
    assets.RegisterDataType<Weapon>("Weapon", ReadWeapon);
    assets.RegisterDataType<Plan>("Plan", ReadPlan);
    assets.RegisterEntryType<Step, MoveStep>("Move", [](MoveStep& s, const DataReader& r) { s.to = r.Get<Vec3>("to"); });
    assets.RegisterEntryType<Step, WaitStep>("Wait", [](WaitStep& s, const DataReader& r) { s.seconds = r.Get<float>("seconds"); });
    assets.RegisterPrefab("Marker", [](Transform* p) { return SceneObject::Create("Marker", p); });
    t.rt().scenes().Register("Arena", [](Scene&) {});
  }
  // Writes a data file; the folder is indexed at the first lookup, so write before that.
  void Write(const std::string& key, const std::string& text) {
    auto path = dir.path() / (key + ".json");
    // A key may hold slashes: "Items/Sword" becomes Items/Sword.json, and a stream does not create
    // the folder.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
};

inline const char* kSword = R"({"$type": "Weapon", "$labels": ["Armoury"],
  "title": "Sword", "damage": 12, "tint": "#ff8000", "tags": ["sharp", "metal"]})";
inline const char* kBow = R"({"$type": "Weapon", "$labels": ["Armoury"], "title": "Bow", "damage": 7, "reach": 20})";

}  // namespace assets_test
