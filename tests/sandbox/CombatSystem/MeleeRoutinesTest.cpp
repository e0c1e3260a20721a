// The melee routines: the animation chosen, how long each runs with and without a weapon, the
// special's stiff puppet and its return, and the routine files: the shipped holders and the
// content that is refused.
#include <algorithm>
#include <functional>
#include <fstream>

#include "content/ContentRegistry.h"
#include "content/anim/HumanoidClips.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "sandbox/CombatSystem/CharacterAttackHandler.h"
#include "sandbox/CombatSystem/CharacterExtension.h"
#include "sandbox/CombatSystem/HumanAttackAnimSO.h"
#include "sandbox/CombatSystem/HumanNormalAttackNameSO.h"
#include "sandbox/CombatSystem/HumanNormalAttackSO.h"
#include "sandbox/CombatSystem/HumanRangeAttackSO.h"
#include "sandbox/CombatSystem/HumanSpecialAttack.h"
#include "sandbox/CombatSystem/RoutineFixture.h"
#include "sandbox/GameData/WeaponData.h"
#include "sandbox/IDragable.h"
#include "sandbox/items/Weapon.h"

using namespace routine_test;

namespace {

// Frames of 0.1 s until the holder is free again (at most `limit`).
int FramesUntilFree(testing_support::TestRuntime& t, ActionHolderSO& h, int limit = 100) {
  // Counts whole frames, so a 1 s cooldown reads as 10. The limit ends the loop for a routine that
  // never finishes; a result equal to it means the holder may still be busy.
  int n = 0;
  while (h.isActivating && n < limit) {
    t.Frames(1, 0.1f);
    ++n;
  }
  return n;
}

// A layer index. Masks are made from it by shifting, so 7 becomes 128.
constexpr int kPartLayer = 7;

// Places a small sphere on the part layer. Without dragable it gets the collider but no FakePart,
// so a sphere test finds it and yet there is no owner to hit.
void AddPart(Objector* owner, const engine::Vec3& at, bool dragable = true) {
  auto* go = engine::SceneObject::Create("Part");
  go->SetLayer(kPartLayer);
  go->transform().SetPosition(at);
  go->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
  if (dragable) go->AddComponent<FakePart>()->owner = owner;
}

}  // namespace

// Hits are counted per part, not per enemy, so two parts of one enemy give two. The first four
// spheres lie 0.1 from the hand, well inside the 0.3 radius, so those left out are left out for
// what they are and not for distance.
TEST_F(Routines, TheHandSphereHitsEveryOtherPartInsideIt) {
  auto* enemy = engine::SceneObject::Create("Enemy")->AddComponent<FakeHuman>();
  auto* hand = engine::SceneObject::Create("Hand");
  human->leftHandTrans = &hand->transform();
  AddPart(enemy, {0.1f, 0, 0});
  AddPart(enemy, {-0.1f, 0, 0});          // two parts of one enemy: two hits
  AddPart(human, {0, 0.1f, 0});           // its own part is not hit
  AddPart(enemy, {0, -0.1f, 0}, false);   // nor what cannot be held
  AddPart(enemy, {2, 0, 0});              // nor a part out of reach
  t.Frames(1);
  int hits = 0;
  // The handler raises onAttack for each hit that goes through, so the count needs no look at
  // damage or health.
  CharacterExtension::GetAttackHandler(human)->onAttack.Add([&] { ++hits; });
  HumanAttackAnimSO punch;
  punch.hitLayer = 1 << kPartLayer;
  punch.radius = 0.3f;
  // CheckAttack is called directly, without a holder starting the routine, so the attacking
  // character has to be filled in by hand.
  punch.so = human;
  punch.CheckAttack();
  EXPECT_EQ(hits, 2);
  // Nothing but the mask changes between the two checks, so an unchanged count can only come from
  // the layer.
  punch.hitLayer = 1 << 3;
  punch.CheckAttack();
  EXPECT_EQ(hits, 2) << "other layers are not tested";
}

// The last number of a scripted draw is the index into atks: index 1 of {2, 5} gives "atk5". An
// empty list needs no draw and falls back to the bare "atk".
TEST_F(Routines, APunchPlaysOneOfItsAnimationsAtRandom) {
  struct Case {
    std::vector<int32_t> atks;
    std::vector<Draw> draws;
    std::string trigger;
  } cases[] = {
      {{2, 5}, {{0, 2, 0}}, "atk2"},
      {{2, 5}, {{0, 2, 1}}, "atk5"},
      {{}, {}, "atk"},
  };
  for (auto& c : cases) {
    HumanAttackAnimSO punch;
    punch.atks = c.atks;
    ScriptRandom(c.draws);
    EXPECT_EQ(punch.TriggerName(), c.trigger);
  }
}

// The routine lasts its move time plus its cooldown, 1.2 + 0.5 = 1.7 s, which is 17 frames.
// Checking at frames 16 and 17 pins the end to one frame, and the puppet's mode is checked at both
// ends.
TEST_F(Routines, TheSpecialStiffensThePuppetForItsMoveAndCooldown) {
  auto special = std::make_shared<HumanSpecialAttack>();
  special->atkID = {4};
  special->timeAttack = {1.2f};
  special->coolDownTime = 0.5f;
  auto h = Copy({special});
  h->GetListAttackCanUse(1);
  h->Action(human);
  EXPECT_EQ(puppet->mode(), engine::PuppetMode::Kinematic);
  EXPECT_TRUE(human->IsAttacking());
  EXPECT_EQ(human->stops, 1) << "the walk stops";
  t.Frames(16, 0.1f);
  EXPECT_TRUE(h->isActivating) << "still running at 1.6 s";
  t.Frames(1, 0.1f);
  EXPECT_FALSE(h->isActivating) << "ended at 1.7 s";
  EXPECT_EQ(puppet->mode(), engine::PuppetMode::Active);
  EXPECT_FALSE(human->IsAttacking());
}

// The mode to return to depends on the drag lock, not on a fixed value: a locked human stays
// Kinematic, a free one becomes Active. Each is tried with a natural end and with a cancel, since
// the two leave by different paths.
TEST_F(Routines, TheSpecialGivesBackTheDragLocksPuppetModeOnEndAndCancel) {
  struct Case {
    bool locked, cancel;
    engine::PuppetMode after;
  } cases[] = {
      {false, false, engine::PuppetMode::Active},
      {false, true, engine::PuppetMode::Active},
      {true, false, engine::PuppetMode::Kinematic},
      {true, true, engine::PuppetMode::Kinematic},
  };
  for (auto& c : cases) {
    auto special = std::make_shared<HumanSpecialAttack>();
    special->atkID = {4, 5};
    // Each time belongs to the move at the same index. The cancel comes after 0.3 s, inside either
    // move, so the random choice does not matter here.
    special->timeAttack = {0.9f, 0.8f};
    auto h = Copy({special});
    human->isLockDrag = c.locked;
    // The puppet is put into the mode that fits the lock before the special starts, so that each
    // row begins from a consistent state.
    puppet->SetMode(c.locked ? engine::PuppetMode::Kinematic : engine::PuppetMode::Active);
    h->GetListAttackCanUse(1);
    h->Action(human);
    t.Frames(3, 0.1f);
    if (c.cancel) h->Cancel(human);
    else FramesUntilFree(t, *h);
    EXPECT_FALSE(h->isActivating);
    EXPECT_EQ(puppet->mode(), c.after) << "locked " << c.locked << ", cancelled " << c.cancel;
    // Two more seconds are longer than either move, so a step still pending after a cancel would
    // run now and show in the mode.
    t.Frames(20, 0.1f);
    EXPECT_EQ(puppet->mode(), c.after) << "and nothing changes it later";
  }
}

TEST_F(Routines, UnarmedRoutinesLastTheirCooldownArmedOnesTheSwing) {
  WeaponData data;
  data.attackTime = 0.3f;
  auto* sword = engine::SceneObject::Create("Sword")->AddComponent<Weapon>();
  // The weapon keeps a plain pointer to this local, so data must outlive the last use of the
  // sword.
  sword->weaponData = &data;
  auto kick = [] {
    auto a = std::make_shared<HumanNormalAttackNameSO>();
    a->atkName = "atk3";
    return a;
  };
  auto special = [] {
    auto a = std::make_shared<HumanSpecialAttack>();
    a->atkID = {4};
    a->timeAttack = {0.2f};
    return a;
  };
  // The routine is made by a function, so each row starts with a new one and no cooldown is
  // carried over.
  struct Case {
    const char* name;
    std::function<std::shared_ptr<ActionSO>()> make;
    bool armed;
    int frames, ownAttacks;
  } cases[] = {
      {"normal", [] { return std::make_shared<HumanNormalAttackSO>(); }, false, 10, 1},
      {"normal", [] { return std::make_shared<HumanNormalAttackSO>(); }, true, 3, 1},
      {"named", kick, false, 10, 0},
      {"named", kick, true, 3, 1},
      {"special", special, false, 12, 0},
      {"special", special, true, 3, 1},
  };
  for (auto& c : cases) {
    auto a = c.make();
    a->coolDownTime = 1;
    auto h = Copy({a});
    // One human serves all rows, so its weapon and its attack count are set again each time. The
    // pointer is null for the unarmed rows.
    human->weapon = c.armed ? sword : nullptr;
    human->ownAttacks = 0;
    h->GetListAttackCanUse(1);
    h->Action(human);
    EXPECT_TRUE(human->IsAttacking()) << c.name;
    EXPECT_EQ(FramesUntilFree(t, *h), c.frames) << c.name << " armed " << c.armed;
    EXPECT_EQ(human->ownAttacks, c.ownAttacks) << c.name << " armed " << c.armed;
    EXPECT_FALSE(human->IsAttacking()) << c.name;
  }
}

// --- The routine files ---

struct RoutineFiles : testing::Test {
  testing_support::TestRuntime t;
  testing_support::TempDir dir;
  // The types are registered before any file is read. The hit and its effect are valid, so in the
  // refusal test the only fault comes from the routine under test.
  void SetUp() override {
    ComboHit::Register(engine::AssetRegistry::Current());
    ActionHolderSO::Register(engine::AssetRegistry::Current());
    Write("Hits/Burn", R"({"$type": "ComboHit", "damage": 150, "listEffects": ["Effects/Burn"]})");
    Write("Effects/Burn", R"({"$type": "GameStatusEffect", "statusEffectName": "Burn", "duration": 3, "value": 5, "timeDelay": 1})");
  }
  // The key doubles as the path below the folder, so "Hits/Burn" becomes Hits/Burn.json. Writing a
  // key again replaces the file, and the temporary stream closes at the end of the statement, so
  // the content is complete before Check reads it.
  void Write(const std::string& key, const std::string& json) {
    std::filesystem::create_directories((dir.path() / key).parent_path());
    std::ofstream(dir.path() / (key + ".json")) << json;
  }
  // Points the registry at the temporary folder and returns its list of problems; an empty list
  // means all files were accepted. The data root stays set afterwards, which the Load calls at the
  // end of the next test need.
  std::vector<std::string> Check() {
    auto& assets = engine::AssetRegistry::Current();
    assets.SetDataRoot(dir.path());
    engine::LogCapture quiet;
    return assets.CheckContent();
  }
};

// Each row holds the inside of a JSON object with one bad field; the braces are added when it is
// written. The problem must name both the file and the field, so that whoever edits the content
// can find it.
TEST_F(RoutineFiles, MismatchedOrEmptyArraysAreRefusedByFileAndField) {
  struct Case {
    const char* routine;
    const char* field;
  } cases[] = {
      {R"("$type": "HumanSpecialAttack", "atkID": [4, 5], "timeAttack": [1.2])", "timeAttack"},
      {R"("$type": "HumanSpecialAttack", "atkID": [], "timeAttack": [])", "atkID"},
      {R"("$type": "HumanSpecialAttack", "atkID": [4], "timeAttack": [-1])", "timeAttack"},
      {R"("$type": "HumanAttackAnimSO", "hitLayer": 128, "hits": [])", "hits"},
      {R"("$type": "HumanAttackAnimSO", "hitLayer": 128)", "hits"},
      {R"("$type": "SpecialAttackAnimSO", "hitLayer": 128, "triggerName": "atk4")", "hits"},
      {R"("$type": "HumanAttackAnimSO", "hitLayer": 128, "hits": ["Hits/Burn"], "rateAttack": 150)", "rateAttack"},
      {R"("$type": "CameraManNormalAttackSO", "hits": ["Hits/Burn"], "timeAttack": 1, "fireRate": 0)", "fireRate"},
      {R"("$type": "HumanRangeAttackSO", "hits": ["Hits/Burn"], "atkID": [1, 2], "timeAttack": [0.5])", "timeAttack"},
      {R"("$type": "HumanRangeAttackSO", "hits": ["Hits/Burn"], "atkID": [1], "timeAttack": [0.5],
          "chargeEffectName": "Sparkle")", "chargeEffectName"},
      {R"("$type": "HumanMorvathBeamSO", "hits": ["Hits/Burn"], "beamWaitTimeout": 0)", "beamWaitTimeout"},
  };
  for (auto& c : cases) {
    Write("Attacks/Bad", std::string("{") + c.routine + "}");
    Write("Holders/Bad", R"({"$type": "ActionHolderSO", "maxRange": 10, "actionList": ["Attacks/Bad"]})");
    auto problems = Check();
    // Both the key and the quoted field must stand in the same message. Two messages with one half
    // each do not count, and the quotes keep a field name from matching inside a longer word.
    auto names = [&](const char* key, const std::string& field) {
      return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
        return p.find(key) != std::string::npos && p.find("'" + field + "'") != std::string::npos;
      });
    };
    EXPECT_TRUE(names("Attacks/Bad", c.field)) << c.routine << "\n" << testing::PrintToString(problems);
    EXPECT_TRUE(names("Holders/Bad", "actionList[0]")) << "the holder is refused with it: " << c.routine << "\n"
                                                       << testing::PrintToString(problems);
  }
  // The same key now gets arrays of equal length and a valid hit. The empty list below also shows
  // that the hit, the effect and the holder were sound all along.
  Write("Attacks/Bad", R"({"$type": "HumanSpecialAttack", "atkID": [4, 5], "timeAttack": [1.2, 0.9],
    "hits": ["Hits/Burn"]})");
  EXPECT_EQ(Check(), std::vector<std::string>{});
  auto special = engine::AssetRegistry::Current().Load<HumanSpecialAttack>("Attacks/Bad");
  ASSERT_TRUE(special);
  ASSERT_EQ(special->hits.size(), 1u);
  // This compares pointers, so a separate copy with equal values would fail.
  EXPECT_EQ(special->hits[0], engine::AssetRegistry::Current().Load<ComboHit>("Hits/Burn")) << "the shared record";
}

// Guards the shipped content: a trigger without a clip of that name would leave an attack with no
// animation. The runtime is created first, because registration and loading work on its registry.
TEST(ShippedHolders, EveryCharacterFightsWithClipsTheHumanoidHas) {
  testing_support::TestRuntime t;
  content::RegisterAll();
  auto& clips = content::HumanoidClips::Names();
  auto known = [&](const std::string& trigger) { return std::find(clips.begin(), clips.end(), trigger) != clips.end(); };
  for (const char* key : {"Holders/Fighter", "Holders/Brawler", "Holders/Zombie", "Holders/Plush",
                          "Holders/CameramanBoss", "Holders/Brakka"}) {
    auto holder = engine::AssetRegistry::Current().Load<ActionHolderSO>(key);
    ASSERT_TRUE(holder) << key;
    ASSERT_FALSE(holder->actionList.empty()) << key;
    for (auto& a : holder->actionList) {
      // The casts are separate ifs, so an action that fits several types adds the triggers of
      // each. An action of another type, or a list with no numbers, adds none and passes.
      std::vector<std::string> triggers;
      if (auto* punch = dynamic_cast<HumanAttackAnimSO*>(a.get()))
        for (int n : punch->atks) triggers.push_back("atk" + std::to_string(n));
      if (auto* named = dynamic_cast<HumanNormalAttackNameSO*>(a.get())) triggers.push_back(named->atkName);
      if (auto* special = dynamic_cast<HumanSpecialAttack*>(a.get()))
        for (int n : special->atkID) triggers.push_back("atk" + std::to_string(n));
      if (auto* thrower = dynamic_cast<HumanRangeAttackSO*>(a.get()))
        for (int n : thrower->atkID) triggers.push_back("atk" + std::to_string(n));
      for (auto& trigger : triggers) EXPECT_TRUE(known(trigger)) << key << " " << trigger;
    }
  }
  auto brawler = engine::AssetRegistry::Current().Load<ActionHolderSO>("Holders/Brawler");
  // The argument is a typed null pointer that only carries the type to search for; it is never
  // dereferenced.
  auto has = [&](auto* probe) {
    using T = std::remove_pointer_t<decltype(probe)>;
    return std::any_of(brawler->actionList.begin(), brawler->actionList.end(),
                       [](auto& a) { return dynamic_cast<T*>(a.get()) != nullptr; });
  };
  EXPECT_TRUE(has(static_cast<HumanNormalAttackNameSO*>(nullptr))) << "the brawler kicks";
  EXPECT_TRUE(has(static_cast<HumanSpecialAttack*>(nullptr))) << "and has a special";
}
