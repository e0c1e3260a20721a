// Completing the saved record from the catalogue and the default maps, and its unlocks.
#include <gtest/gtest.h>

#include "sandbox/GameData/UserData.h"
#include "sandbox/SandboxFixture.h"

TEST(UserDataRecord, InitItemDataAddsAsAuthoredAndNeverChangesASavedValue) {
  auto config = sandbox_test::MakeConfig();
  UserData d;
  // Fills the empty record from the catalogue: an unlocked item gets 1, a locked one 0.
  d.InitItemData(*config);
  EXPECT_TRUE(d.ItemUnlock(TypeObject::builder, "objects", 0));
  EXPECT_FALSE(d.ItemUnlock(TypeObject::builder, "objects", 1)) << "authored locked";
  EXPECT_TRUE(d.ItemUnlock(TypeObject::human, "red", 0));
  EXPECT_FALSE(d.ItemUnlock(TypeObject::gun, "pistols", 0)) << "an identity the table lacks reads locked";

  // A later start: the player unlocked the plank, the catalogue now locks the crate and has
  // dropped a group the table still remembers.
  d.GroupFor(TypeObject::builder, "objects")[1] = 1;
  // This group exists only in the record, as if an earlier catalogue had offered it.
  d.GroupFor(TypeObject::builder, "retired")[0] = 0;
  config->itemDatas[1].groups[0].items[0]->isLock = true;
  // The second merge only adds what is missing. The crate was saved as 1 and stays 1 although the
  // catalogue now locks it, and the plank keeps the 1 the player earned although it was authored
  // locked.
  d.InitItemData(*config);
  EXPECT_TRUE(d.ItemUnlock(TypeObject::builder, "objects", 0)) << "saved values stay";
  EXPECT_TRUE(d.ItemUnlock(TypeObject::builder, "objects", 1));
  EXPECT_NE(d.FindGroup(TypeObject::builder, "retired"), nullptr) << "entries are never dropped";
}

TEST(UserDataRecord, InitMapDataKeysMapsByPositionAndOnlyEverUnhides) {
  auto config = sandbox_test::MakeConfig();
  UserData d;
  d.InitMapData(*config);
  // The three default maps get the keys 0, 1 and 2 from their place in the list, so reordering
  // that list would attach saved progress to other maps.
  ASSERT_EQ(d.maps.size(), 3u);
  EXPECT_TRUE(d.maps[0].isUnlock);
  EXPECT_FALSE(d.maps[1].isUnlock);
  EXPECT_TRUE(d.maps[2].isHide);

  // A release stops hiding map 2 and starts hiding map 1: 2 shows, 1 stays visible.
  config->defaultMaps[2].isHide = false;
  config->defaultMaps[1].isHide = true;
  // The hidden flag can go from true to false but not back: map 2 follows the new default, map 1
  // ignores it.
  d.InitMapData(*config);
  EXPECT_FALSE(d.maps[2].isHide);
  EXPECT_FALSE(d.maps[1].isHide);
}

TEST(UserDataRecord, OnBuyCreatesAMissingIdentityAndCurrenciesAreZero) {
  UserData d;
  d.OnBuy(TypeObject::gun, "pistols", 3);  // no save manager: the record changes in memory
  EXPECT_TRUE(d.ItemUnlock(TypeObject::gun, "pistols", 3));
  // Unlike OnBuy, unlocking an unknown map adds no entry.
  d.OnUnlockMap(7);
  EXPECT_TRUE(d.maps.empty());
  EXPECT_EQ(d.GetCurrency("Coin"), 0);
}

TEST(UserDataRecord, SavedFormRoundTripsWithIntegerKeysInNumericOrder) {
  auto config = sandbox_test::MakeConfig();
  UserData d;
  d.InitItemData(*config);
  d.InitMapData(*config);
  d.GroupFor(TypeObject::builder, "objects")[10] = 1;
  d.Currencies["Coin"] = {"Coin", 5, "Coins", "c"};
  auto json = d.ToJson();
  std::vector<std::string> keys;
  for (auto& [k, v] : json["items"]["4"]["objects"].items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"0", "1", "10"}));
  std::vector<std::string> categories;
  for (auto& [k, v] : json["items"].items()) categories.push_back(k);
  // Categories are saved under their enum number, here 0 for human and 4 for builder, so
  // renumbering the enum would misread existing saves.
  EXPECT_EQ(categories, (std::vector<std::string>{"0", "4"}));

  std::vector<std::string> errors;
  // Going through text covers what a file would do to the record, and comparing the two JSON forms
  // afterwards covers all saved fields at once.
  auto back = UserData::FromJson(nlohmann::ordered_json::parse(json.dump()), errors);
  ASSERT_TRUE(back) << errors.front();
  EXPECT_EQ(back->ToJson(), json);
  EXPECT_EQ(back->GetCurrency("Coin"), 5);
}

TEST(UserDataRecord, MalformedRecordsAreRefusedWithThePath) {
  // Each case has one fault and the path the message must name. The numbers probe conversion:
  // 2147483648 is one above the largest 32-bit int, 18446744073709551615 would turn into -1 if it
  // were cut to 32 bits, and 1.5 would lose its fraction. They have to be refused, not bent to
  // fit.
  struct Case {
    const char* json;
    const char* path;
  } cases[] = {
      {R"({"items": "all"})", "'items'"},
      {R"({"items": {"4": {"objects": {"0": "yes"}}}})", "'items.4.objects.0'"},
      {R"({"items": {"four": {}}})", "'items.four'"},
      {R"({"items": {"42": {}}})", "'items.42'"},
      {R"({"items": {"4": {"objects": {"0": 18446744073709551615}}}})", "'items.4.objects.0'"},
      {R"({"maps": {"0": {"isUnlock": 1}}})", "'maps.0.isUnlock'"},
      {R"({"maps": {"2": {"id": -5.5e107}}})", "'maps.2.id'"},
      {R"({"currency": {"id": "coin", "amount": 2147483648}})", "'currency.amount'"},
      {R"({"Currencies": {"coin": {"startAmount": 1.5}}})", "'Currencies.coin.startAmount'"},
      {R"({"userName": 5})", "'userName'"},
      {R"([1, 2])", "'(top)'"},
  };
  for (auto& c : cases) {
    std::vector<std::string> errors;
    EXPECT_FALSE(UserData::FromJson(nlohmann::ordered_json::parse(c.json), errors)) << c.json;
    // Stops here when there is no message, since the next line reads the first one.
    ASSERT_FALSE(errors.empty()) << c.json;
    EXPECT_NE(errors[0].find(c.path), std::string::npos) << errors[0];
  }
}
