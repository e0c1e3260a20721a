// Data assets read from JSON: authored order, polymorphic entries, references by key, and bad
// content that is reported with its file, key and field and loads as nothing.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

using namespace assets_test;

namespace {

using DataAssets = DataFixture;

// The two plans name each other through "next", so one Load of Patrol has to bring in Return, both
// weapons, the template and the scene key before the checks run.
TEST_F(DataAssets, ReadsFieldsOrderEntriesAndReferences) {
  Write("Items/Sword", kSword);
  Write("Items/Bow", kBow);
  Write("Plans/Patrol", R"({"$type": "Plan",
    "steps": [{"$type": "Move", "to": [1, 2, 3]}, {"$type": "Wait", "seconds": 0.5}, {"$type": "Move", "to": [0, 0, 0]}],
    "costs": {"zeta": 3, "alpha": 1, "mid": 2},
    "weapon": "Items/Sword", "spares": ["Items/Bow", "Items/Sword"], "marker": "Marker",
    "next": "Plans/Return", "scene": "Arena"})");
  // Return leaves out "spares", "marker" and "scene", so the zero error count below also shows
  // that ReadPlan accepts a plan without its optional fields.
  Write("Plans/Return", R"({"$type": "Plan", "steps": [], "costs": {}, "weapon": "Items/Bow", "next": "Plans/Patrol"})");

  LogCapture log;
  auto p = Resources::Load<Plan>("Plans/Patrol");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(p->key(), "Plans/Patrol");
  EXPECT_EQ(p->typeTag(), "Plan");
  ASSERT_EQ(p->steps.size(), 3u);
  // Entries are held as Step pointers. The cast gives null if "$type" built some other class, so
  // it checks the choice of type as well as the value.
  auto* m = dynamic_cast<MoveStep*>(p->steps[0].get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->to, Vec3(1, 2, 3));
  auto* w = dynamic_cast<WaitStep*>(p->steps[1].get());
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->seconds, 0.5f);
  // The names are in neither rising nor falling order, so a reader that went through a sorted map
  // would give alpha, mid, zeta and fail here.
  EXPECT_EQ(p->costs, (std::vector<std::pair<std::string, int>>{{"zeta", 3}, {"alpha", 1}, {"mid", 2}}));

  auto sword = Resources::Load<Weapon>("Items/Sword");
  // Comparing shared pointers compares addresses: the weapon inside the plan must be the same
  // object that a direct load returns, not an equal one.
  EXPECT_EQ(p->weapon, sword);
  EXPECT_EQ(sword->title, "Sword");
  EXPECT_FLOAT_EQ(sword->reach, 1.5f);  // optional, defaulted
  // Green in "#ff8000" is hex 80, which is 128, so 128/255 or about 0.502 is expected. The text
  // gives no alpha, and 1 is expected for it.
  EXPECT_NEAR(sword->tint.g, 128.0f / 255, 1e-6f);
  EXPECT_FLOAT_EQ(sword->tint.a, 1.0f);
  EXPECT_EQ(sword->tags, (std::vector<std::string>{"sharp", "metal"}));
  ASSERT_EQ(p->spares.size(), 2u);
  EXPECT_EQ(p->spares[0]->title, "Bow");
  EXPECT_EQ(p->marker.key(), "Marker");
  EXPECT_EQ(p->scene, "Arena");
  // A cycle resolves both ways to the one loaded object each.
  ASSERT_NE(p->next.lock(), nullptr);
  // Plan holds next weakly, so a lock that succeeds shows that something other than the two plans
  // keeps Return alive.
  EXPECT_EQ(p->next.lock()->next.lock(), p);
  // Bow comes before Sword although Sword was written and referred to first, so the expected order
  // is that of the keys.
  EXPECT_EQ(Resources::LoadAll<Weapon>("Items"),
            (std::vector<std::shared_ptr<Weapon>>{Resources::Load<Weapon>("Items/Bow"), sword}));
}

// One row of the table below: the content of a broken file and two pieces of text that must both
// appear in the error it causes.
struct BadCase {
  const char* name;
  const char* text;           // of Items/Bad
  // Matched as a plain substring. Rows with quotes, such as "'damage'", pin the quoted field name;
  // the malformed file has no field to name, so its row gives the message text instead.
  std::string field;          // named in the error
  std::string detail;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// BadCase. Failures then print the case name instead of the raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// DataFixture already derives from testing::Test. WithParamInterface adds GetParam alone, where
// TestWithParam would bring in a second Test base.
class BadContent : public DataFixture, public testing::WithParamInterface<BadCase> {};

TEST_P(BadContent, IsReportedWithFileKeyAndFieldAndLoadsAsNothing) {
  // Several Plan rows refer to this sword as their valid weapon, which leaves the intended field
  // as the one thing wrong with them.
  Write("Items/Sword", kSword);
  Write("Items/Bad", GetParam().text);
  LogCapture log;
  // Loading as the base class keeps a type mismatch from being the reason for null, since the rows
  // hold weapons, plans and files with no usable type.
  EXPECT_EQ(Resources::Load<DataAsset>("Items/Bad"), nullptr);
  auto lines = log.Lines();
  ASSERT_FALSE(lines.empty());
  bool named = false;
  // All the pieces must stand in one Error line. Two lines that each hold half of them do not
  // count.
  for (auto& l : lines)
    named |= l.level == LogLevel::Error && l.text.find("Bad.json") != std::string::npos &&
             l.text.find("'Items/Bad'") != std::string::npos &&
             l.text.find(GetParam().field) != std::string::npos && l.text.find(GetParam().detail) != std::string::npos;
  EXPECT_TRUE(named) << lines.front().text;
  // Asking again gives the same empty answer without reading it again.
  log.Clear();
  // The failure has to be remembered: with the log cleared, a second read of the file would report
  // the error again and break the zero count.
  EXPECT_EQ(Resources::Load<DataAsset>("Items/Bad"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // The content check lists the same problem; the good asset is unaffected.
  auto problems = assets.CheckContent();
  ASSERT_FALSE(problems.empty());
  // Sword is sound, so the first problem listed must already be the one in Items/Bad.
  EXPECT_NE(problems.front().find(GetParam().field), std::string::npos);
  EXPECT_NE(Resources::Load<Weapon>("Items/Sword"), nullptr);
}

// The last argument turns each row's name into part of the test name, so names must be unique and
// made of letters and digits. IntegerAboveRange uses 2^64 - 1, which parses as an unsigned integer
// but does not fit an int. LoaderCheck's -4 is a valid int and is refused by ReadWeapon itself.
// ReferenceOfWrongType refers to its own key, so its type must be known while it is still being
// read.
INSTANTIATE_TEST_SUITE_P(
    Data, BadContent,
    testing::Values(
        BadCase{"Malformed", R"({"$type": "Weapon", "title": )", "malformed JSON", "parse error"},
        BadCase{"NotAnObject", R"([1, 2])", "(top)", "expected an object"},
        BadCase{"NoTypeTag", R"({"title": "x"})", "$type", "missing"},
        BadCase{"UnknownType", R"({"$type": "Spaceship"})", "$type", "Spaceship"},
        BadCase{"BadLabels", R"({"$type": "Weapon", "$labels": "Armoury"})", "$labels", "array of strings"},
        BadCase{"MissingField", R"({"$type": "Weapon", "title": "x"})", "'damage'", "missing"},
        BadCase{"WrongType", R"({"$type": "Weapon", "title": "x", "damage": "ten"})", "'damage'", "got a string"},
        BadCase{"FractionForInteger", R"({"$type": "Weapon", "title": "x", "damage": 1.5})", "'damage'", "integer"},
        BadCase{"IntegerAboveRange", R"({"$type": "Weapon", "title": "x", "damage": 18446744073709551615})", "'damage'", "out of range"},
        BadCase{"WrongTypeInList", R"({"$type": "Weapon", "title": "x", "damage": 1, "tags": ["a", 2]})", "'tags[1]'", "string"},
        BadCase{"BadColour", R"({"$type": "Weapon", "title": "x", "damage": 1, "tint": "#12"})", "'tint'", "colour"},
        BadCase{"LoaderCheck", R"({"$type": "Weapon", "title": "x", "damage": -4})", "'damage'", "negative"},
        BadCase{"UnknownReference", R"({"$type": "Plan", "steps": [], "costs": {}, "weapon": "Items/Axe"})", "'weapon'", "Items/Axe"},
        BadCase{"ReferenceOfWrongType", R"({"$type": "Plan", "steps": [], "costs": {}, "weapon": "Items/Bad"})", "'weapon'", "is a Plan, not a Weapon"},
        BadCase{"ReferenceToTemplate", R"({"$type": "Plan", "steps": [], "costs": {}, "weapon": "Marker"})", "'weapon'", "template"},
        BadCase{"UnknownTemplate", R"({"$type": "Plan", "steps": [], "costs": {}, "weapon": "Items/Sword", "marker": "Nope"})", "'marker'", "no template"},
        BadCase{"UnknownScene", R"({"$type": "Plan", "steps": [], "costs": {}, "weapon": "Items/Sword", "scene": "Moon"})", "'scene'", "Moon"},
        BadCase{"UnknownEntryType", R"({"$type": "Plan", "steps": [{"$type": "Fly"}], "costs": {}, "weapon": "Items/Sword"})", "'steps[0].$type'", "Fly"},
        BadCase{"EntryMissingField", R"({"$type": "Plan", "steps": [{"$type": "Move"}], "costs": {}, "weapon": "Items/Sword"})", "'steps[0].to'", "missing"},
        BadCase{"MapOfWrongValues", R"({"$type": "Plan", "steps": [], "costs": {"a": "x"}, "weapon": "Items/Sword"})", "'costs.a'", "integer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataAssets, ReferenceToABrokenAssetFailsTheReferrerToo) {
  // A number where "title" needs a string breaks this weapon, while the plan's own text is well
  // formed.
  Write("Items/Broken", R"({"$type": "Weapon", "title": 3, "damage": 1})");
  Write("Plans/P", R"({"$type": "Plan", "steps": [], "costs": {}, "weapon": "Items/Broken"})");
  LogCapture log;
  EXPECT_EQ(Resources::Load<Plan>("Plans/P"), nullptr);
  EXPECT_TRUE(log.Contains("Broken.json: asset 'Items/Broken', field 'title'", LogLevel::Error));
  // Both lines are wanted: the first leads to the file to repair, the second tells why the plan is
  // gone too.
  EXPECT_TRUE(log.Contains("P.json: asset 'Plans/P', field 'weapon': references 'Items/Broken', which failed",
                           LogLevel::Error));
}

TEST_F(DataAssets, LoaderThatThrowsFailsOnlyItsAsset) {
  struct Raw : DataAsset {
    int n = 0;
  };
  // This reader goes to the JSON directly. The file has no "n", so at() throws, and the registry
  // has to turn that into an error under '(top)', as no field name comes with the exception.
  assets.RegisterDataType<Raw>("Raw", [](Raw& r, const DataReader& in) { r.n = in.json().at("n").get<int>(); });
  Write("Raw", R"({"$type": "Raw"})");
  LogCapture log;
  EXPECT_EQ(Resources::Load<Raw>("Raw"), nullptr);
  EXPECT_TRUE(log.Contains("Raw.json: asset 'Raw', field '(top)': could not be read", LogLevel::Error));
}

TEST_F(DataAssets, LoadingAsTheWrongTypeIsAnError) {
  Write("Items/Sword", kSword);
  LogCapture log;
  // The file is sound; the requested type alone is wrong. An unknown key, tried next, gets a
  // message of its own.
  EXPECT_EQ(Resources::Load<Plan>("Items/Sword"), nullptr);
  EXPECT_TRUE(log.Contains("'Items/Sword' is a Weapon, not a Plan", LogLevel::Error));
  EXPECT_EQ(Resources::Load<Weapon>("Items/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains("unknown key 'Items/Nothing'", LogLevel::Error));
}

TEST_F(DataAssets, ContentCheckPassesOnSoundContent) {
  Write("Items/Sword", kSword);
  Write("Items/Bow", kBow);
  // The plan uses an entry, a map, an asset, a template and a scene, so a false alarm in any of
  // those checks would show up in the list.
  Write("Plans/P", R"({"$type": "Plan", "steps": [{"$type": "Wait", "seconds": 1}], "costs": {"a": 1},
                      "weapon": "Items/Bow", "marker": "Marker", "scene": "Arena"})");
  EXPECT_EQ(assets.CheckContent(), std::vector<std::string>{});
}

TEST_F(DataAssets, ChangingTheRootForgetsOldDataButKeepsTemplates) {
  Write("Items/Sword", kSword);
  auto old = Resources::Load<Weapon>("Items/Sword");
  ASSERT_NE(old, nullptr);
  testing_support::TempDir other;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // registry is pointed at the folder.
  std::ofstream(other.path() / "Axe.json") << R"({"$type": "Weapon", "title": "Axe", "damage": 9})";
  assets.SetDataRoot(other.path());
  EXPECT_FALSE(assets.Contains("Items/Sword"));
  // Weapon is not registered again after the change of root, so this load also shows that data
  // types outlive it.
  EXPECT_EQ(Resources::Load<Weapon>("Axe")->damage, 9);
  EXPECT_TRUE(assets.IsPrefab("Marker"));
  EXPECT_EQ(old->title, "Sword");  // kept alive by whoever holds it
}

}  // namespace
