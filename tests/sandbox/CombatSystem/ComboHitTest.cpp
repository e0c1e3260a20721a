// Hits and status effects read from data files: the content's own, and bad fields reported by
// file and field.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "sandbox/CombatSystem/ComboHit.h"
#include "support/TestRuntime.h"

namespace {

using testing_support::TempDir;
using testing_support::TestRuntime;

// Loads hits and their effects through the asset registry, first from the real content and then
// from small JSON files written to a temporary folder. Hits refer to effects by key, so a check of
// the content has to follow those references as well as test each file's fields. The type must be
// registered and the data root set before anything is loaded.
struct HitFiles : testing::Test {
  TestRuntime t;
  // Members are initialised in declaration order, so the runtime above exists before the current
  // registry is asked for. Keep t first.
  engine::AssetRegistry& assets = engine::AssetRegistry::Current();
  void SetUp() override { ComboHit::Register(assets); }
};

TEST_F(HitFiles, TheContentHitsCarryTheirEffects) {
  assets.SetDataRoot(engine::AssetRegistry::DefaultDataRoot());
  struct Case {
    const char* key;
    BattleEffectType effect;
  } cases[] = {{"Hits/Plain", BattleEffectType::None}, {"Hits/Burn", BattleEffectType::Burn}, {"Hits/Poison", BattleEffectType::Poison}};
  for (const Case& c : cases) {
    auto hit = assets.Load<ComboHit>(c.key);
    ASSERT_TRUE(hit) << c.key;
    EXPECT_EQ(hit->damage, 100) << c.key;
    if (c.effect == BattleEffectType::None) {
      EXPECT_TRUE(hit->listEffects.empty()) << c.key;
      // A plain hit has no effect to inspect, and the checks below would index an empty list.
      continue;
    }
    ASSERT_EQ(hit->listEffects.size(), 1u) << c.key;
    const GameStatusEffect& e = hit->listEffects[0];
    EXPECT_EQ(e.statusEffectName, c.effect) << c.key;
    EXPECT_GT(e.value, 0) << c.key;
    EXPECT_GT(e.timeDelay, 0) << c.key;
    EXPECT_GT(e.duration, 0) << c.key;
  }
}

TEST_F(HitFiles, BadFieldsAreReportedByFileAndField) {
  TempDir dir;
  // The name doubles as the asset key: folders are created from it and ".json" is added. The
  // stream is a temporary, so the file is closed and complete when the call returns.
  auto write = [&](const std::string& name, const std::string& json) {
    std::filesystem::create_directories((dir.path() / name).parent_path());
    std::ofstream(dir.path() / (name + ".json")) << json;
  };
  write("Effects/Good", R"({"$type": "GameStatusEffect", "statusEffectName": "Burn", "duration": 2, "value": 5, "timeDelay": 0.5})");
  write("Effects/Freeze", R"({"$type": "GameStatusEffect", "statusEffectName": "Freeze"})");
  write("Effects/NoWait", R"({"$type": "GameStatusEffect", "statusEffectName": "Poison", "duration": 2, "value": 5})");
  write("Effects/Backwards", R"({"$type": "GameStatusEffect", "statusEffectName": "Stun", "duration": -1})");
  // Refers to the valid effect, so the negative damage is the only thing wrong in this file.
  write("Hits/Negative", R"({"$type": "ComboHit", "damage": -5, "listEffects": ["Effects/Good"]})");
  write("Hits/Missing", R"({"$type": "ComboHit", "listEffects": ["Effects/Nowhere"]})");
  write("Hits/Text", R"({"$type": "ComboHit", "damage": "lots"})");
  assets.SetDataRoot(dir.path());
  engine::LogCapture quiet;
  std::vector<std::string> problems = assets.CheckContent();
  struct Case {
    const char* file;
    const char* field;
  } cases[] = {{"Freeze", "statusEffectName"}, {"NoWait", "timeDelay"}, {"Backwards", "duration"},
               {"Negative", "damage"},         {"Missing", "listEffects"}, {"Text", "damage"}};
  for (const Case& c : cases) {
    bool found = false;
    for (const std::string& p : problems)
      found |= p.find(c.file) != std::string::npos && p.find(c.field) != std::string::npos;
    EXPECT_TRUE(found) << c.file << " / " << c.field;
  }
  // A valid effect must not be blamed, not even through the faulty hit that refers to it.
  for (const std::string& p : problems) EXPECT_EQ(p.find("Good"), std::string::npos) << p;
  EXPECT_EQ(assets.Load<ComboHit>("Hits/Negative"), nullptr) << "a bad hit loads as nothing";
}

}  // namespace
