// Runs the real `zeph` headless and checks what it leaves behind: exit code, messages, dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestRuntime.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct AppRun : ::testing::Test {
  testing_support::TempDir dir;

  RunResult Run(const std::vector<std::string>& args) {
    std::string cmd = std::string(ZEPH_EMULATOR).empty() ? "" : std::string(ZEPH_EMULATOR) + " ";
    cmd += Quote(ZEPH_EXECUTABLE);
    for (const auto& a : args) cmd += " " + Quote(a);
    fs::path log = dir.path() / "output.txt";
    cmd += " >" + Quote(log.string()) + " 2>&1";
    int status = std::system(cmd.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = ReadFile(log);
    return r;
  }
  fs::path Write(const std::string& name, const std::string& text) {
    fs::path p = dir.path() / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // A headless run writing its dump to `name`; returns the parsed dump.
  Json Dump(const std::string& name, std::vector<std::string> extra, const std::string& dataDir = "data") {
    fs::path out = dir.path() / name;
    std::vector<std::string> args = {"--headless", "--data-dir", (dir.path() / dataDir).string(), "--dump-state",
                                     out.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return Json::parse(ReadFile(out), nullptr, false);
  }
};

}  // namespace

TEST_F(AppRun, HelpListsTheOptions) {
  RunResult r = Run({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option : {"--headless", "--render", "--frames", "--seconds", "--seed", "--script", "--dump-state",
                             "--screenshot", "--data-dir", "--services", "--scene", "--test-build"})
    EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST_F(AppRun, BadCommandLinesExitWithCodeTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--frames"},
      {"--frames", "0"},
      {"--frames", "ten"},
      {"--seed", "-3"},
      {"--seconds", "nan"},
      {"--headless=yes"},
      {"--render"},
      {"--headless", "--screenshot", "x.png"},
      {"--headless", "--frames", "1", "--scene", "NoSuchScene"},
      {"--headless", "--frames", "1", "--services", "/nonexistent/services.json"},
  };
  for (const auto& args : cases) {
    std::vector<std::string> full = args;
    full.insert(full.end(), {"--data-dir", (dir.path() / "data").string()});
    RunResult r = Run(full);
    EXPECT_EQ(r.exitCode, 2) << args[0] << ": " << r.output;
    EXPECT_NE(r.output.find("zeph: "), std::string::npos) << r.output;
  }
}

TEST_F(AppRun, HeadlessDumpHoldsSceneClocksObjectsAndPrefs) {
  fs::create_directories(dir.path() / "data");
  Write("data/prefs.json", R"({"music": 1, "name": "player"})");
  Json d = Dump("out.json", {"--frames", "120"});
  ASSERT_TRUE(d.is_object());
  EXPECT_EQ(d["scene"], "LoadingScene") << "two seconds in, the bar is still filling";
  EXPECT_EQ(d["frameCount"], 120);
  EXPECT_NEAR(d["time"].get<double>(), 2.0, 1e-4);
  EXPECT_NEAR(d["unscaledTime"].get<double>(), 2.0, 1e-4);
  ASSERT_TRUE(d["objects"].is_array());
  ASSERT_FALSE(d["objects"].empty());
  for (const Json& o : d["objects"]) {
    EXPECT_TRUE(o["name"].is_string());
    EXPECT_TRUE(o["active"].is_boolean());
    ASSERT_TRUE(o["position"].is_array());
    EXPECT_EQ(o["position"].size(), 3u);
    ASSERT_TRUE(o["rotation"].is_array());
    ASSERT_EQ(o["rotation"].size(), 4u);
    double norm = 0;
    for (const Json& c : o["rotation"]) norm += c.get<double>() * c.get<double>();
    EXPECT_NEAR(norm, 1.0, 1e-4) << o["name"] << ": a rotation is a unit quaternion";
  }
  EXPECT_TRUE(d.contains("physicsSteps"));
  EXPECT_TRUE(d.contains("physicsStateHash"));
  EXPECT_EQ(d["prefs"]["music"], 1);
  EXPECT_EQ(d["prefs"]["name"], "player");
}

TEST_F(AppRun, RunsStopAfterFramesSecondsOrAScriptedQuit) {
  fs::path quit = Write("quit.json", R"([{"at": 0.25, "quit": true}])");
  struct Case {
    std::vector<std::string> args;
    long long frames;
  };
  const Case cases[] = {
      {{"--frames", "7"}, 7},
      {{"--seconds", "0.5"}, 30},  // unscaled seconds at 1/60 s a frame
      {{"--script", quit.string(), "--frames", "100"}, 15},
  };
  for (const Case& c : cases) {
    Json d = Dump("stop.json", c.args);
    EXPECT_EQ(d["frameCount"], c.frames) << c.args[0];
  }
}

TEST_F(AppRun, SameScriptAndSeedGiveTheSameDump) {
  fs::path script = Write("play.json", R"([
    {"at": 0.1, "tap": [0.5, 0.6]},
    {"at": 0.3, "down": [0.2, 0.2]}, {"at": 0.4, "move": [0.4, 0.3]}, {"at": 0.5, "up": [0.4, 0.3]},
    {"at": 0.6, "pinch": [[0.4, 0.5], [0.6, 0.5], 1.5]},
    {"at": 0.9, "key": "space"},
    {"at": 1.2, "quit": true}
  ])");
  std::vector<std::string> args = {"--seed", "42", "--script", script.string(), "--frames", "600"};
  Json a = Dump("a.json", args, "data-a");
  Json b = Dump("b.json", args, "data-b");
  EXPECT_EQ(a["frameCount"], 72);
  EXPECT_EQ(ReadFile(dir.path() / "a.json"), ReadFile(dir.path() / "b.json"));
}

// Fifteen seconds of the humanoid scene: standing, walking, a punch, boxes thrown at it, falls
// and get-ups. Every pose and the physics world's hash must repeat bit for bit.
TEST_F(AppRun, HumanoidSceneRepeatsExactlyWithTheSameSeed) {
  std::vector<std::string> args = {"--seed", "7", "--scene", "HumanoidDemo", "--frames", "900"};
  Json a = Dump("a.json", args, "data-a");
  Json b = Dump("b.json", args, "data-b");
  EXPECT_EQ(a["scene"], "HumanoidDemo");
  EXPECT_EQ(a["physicsSteps"], 750) << "fifteen seconds of 50 Hz steps";
  ASSERT_TRUE(a["physicsStateHash"].is_string());
  EXPECT_EQ(a["physicsStateHash"].get<std::string>().size(), 16u);
  EXPECT_EQ(ReadFile(dir.path() / "a.json"), ReadFile(dir.path() / "b.json"));
}

TEST_F(AppRun, AFreshStartGoesThroughLoadingToHome) {
  Json d = Dump("start.json", {"--seconds", "15"});
  EXPECT_EQ(d["scene"], "HomeScene");
  EXPECT_EQ(d["prefs"]["FirstTimeOpen"], 1);
  bool loaderKept = false;
  for (const Json& o : d["objects"]) loaderKept = loaderKept || (o["name"] == "Loader" && o["active"] == false);
  EXPECT_TRUE(loaderKept) << "the loading overlay survives, hidden";
  std::string analytics = ReadFile(dir.path() / "data" / "analytics.jsonl");
  EXPECT_NE(analytics.find("\"name\":\"Open_Game\""), std::string::npos) << analytics;
  EXPECT_EQ(analytics.find("\"ad_format\":\"app_open\""), std::string::npos) << "no app-open ad on a first launch";

  // A later launch with the same data asks for an app-open ad and shows one, then goes home.
  Json again = Dump("again.json", {"--seconds", "15"});
  EXPECT_EQ(again["scene"], "HomeScene");
  analytics = ReadFile(dir.path() / "data" / "analytics.jsonl");
  EXPECT_NE(analytics.find("\"ad_format\":\"app_open\""), std::string::npos) << analytics;
}

TEST_F(AppRun, MalformedScriptFailsNamingTheLine) {
  fs::path script = Write("bad.json", "[\n  {\"at\": 0.1, \"tap\": [0.5, 0.5]},\n  {\"at\": 0.2, \"tap\": [2, 0.5]}\n]\n");
  RunResult r = Run({"--headless", "--frames", "60", "--data-dir", (dir.path() / "data").string(), "--script",
                     script.string()});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find(script.string() + ":3:"), std::string::npos) << r.output;
}

TEST_F(AppRun, ClickOnAMissingElementFailsTheRun) {
  fs::path script = Write("click.json", "[\n  {\"at\": 0.1, \"click\": \"NoSuchButton\"}\n]\n");
  RunResult r = Run({"--headless", "--frames", "60", "--data-dir", (dir.path() / "data").string(), "--script",
                     script.string()});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find(":2: no active interface element named \"NoSuchButton\""), std::string::npos) << r.output;
}

namespace {

// The analytics events of a data directory by name, in order.
std::vector<Json> AnalyticsEvents(const fs::path& data, const std::string& name) {
  std::vector<Json> out;
  std::ifstream in(data / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    Json j = Json::parse(line, nullptr, false);
    if (j.is_object() && j.value("name", "") == name) out.push_back(j);
  }
  return out;
}

std::string Script(const std::string& name) { return std::string(ZEPH_E2E_SCRIPTS) + "/" + name; }

}  // namespace

// The player's main road, as four launches on one data directory: boot, home, open "Map 0" by a
// double tap, close the tutorial, pick a crate, spawn three, throw one, use its control bar,
// slow motion and pause; then clear the map and go home; then unlock "Map 1" through its
// rewarded ad; then a fresh start finds the unlock kept.
TEST_F(AppRun, TheMainRoadFromHomeToAPileAndBackKeepsTheUnlock) {
  const fs::path data = dir.path() / "data";
  Json play = Dump("play.json", {"--test-build", "--script", Script("main_road_play.json")});
  ASSERT_TRUE(play.is_object());
  EXPECT_EQ(play["scene"], "Map 0");
  ASSERT_EQ(play["sandbox"].size(), 3u);
  for (const Json& o : play["sandbox"]) {
    EXPECT_EQ(o["class"], "Builder");
    EXPECT_EQ(o["item"], Json::parse(R"({"category":"builder","group":"objects","index":0})"));
    EXPECT_FALSE(o["dead"].get<bool>());
  }
  EXPECT_GT(play["sandbox"][0]["position"][0].get<double>(), 10) << "the first crate was thrown to the right";
  EXPECT_EQ(play["play"]["selectedObject"], 0) << "grabbing it selected it";
  EXPECT_EQ(play["play"]["selectedItem"]["group"], "objects");
  EXPECT_TRUE(play["play"]["isPausing"].get<bool>());
  EXPECT_EQ(play["play"]["timeScale"], 0.0);
  auto spawns = AnalyticsEvents(data, "spawn");
  ASSERT_EQ(spawns.size(), 3u);
  EXPECT_EQ(spawns[0]["parameters"]["position"], "builder_objects_0");
  EXPECT_FALSE(AnalyticsEvents(data, "btn_click").empty());
  EXPECT_EQ(AnalyticsEvents(data, "control_click").size(), 1u);

  Json cleared = Dump("clear.json", {"--test-build", "--script", Script("main_road_clear.json")});
  EXPECT_EQ(cleared["scene"], "HomeScene");
  EXPECT_FALSE(cleared.contains("sandbox")) << "home leaves nothing of the map behind";
  EXPECT_EQ(AnalyticsEvents(data, "spawn").size(), 4u);
  EXPECT_FALSE(cleared["userData"]["maps"][1]["unlocked"].get<bool>());

  // The real stand-in ad this time: the reward is earned when it has run.
  Json unlocked = Dump("unlock.json", {"--script", Script("main_road_unlock.json")});
  EXPECT_TRUE(unlocked["userData"]["maps"][1]["unlocked"].get<bool>());

  Json restarted = Dump("restart.json", {"--seconds", "14"});
  EXPECT_EQ(restarted["scene"], "HomeScene");
  EXPECT_TRUE(restarted["userData"]["maps"][1]["unlocked"].get<bool>()) << "the unlock survived a restart";
  EXPECT_FALSE(restarted["userData"]["maps"][2]["unlocked"].get<bool>());
}

// A red and a green fighter spawned about 3 m apart on "Map 0" with attack-all on find each
// other and fight it out within a minute of game time.
TEST_F(AppRun, TwoFightersOfRivalTeamsFightUntilOneIsDead) {
  const fs::path data = dir.path() / "data";
  Json fight = Dump("fight.json", {"--test-build", "--script", Script("fight.json")});
  ASSERT_TRUE(fight.is_object());
  EXPECT_EQ(fight["scene"], "Map 0");
  ASSERT_EQ(fight["sandbox"].size(), 2u);
  const Json& red = fight["sandbox"][0];
  const Json& green = fight["sandbox"][1];
  EXPECT_EQ(red["team"], "red");
  EXPECT_EQ(green["team"], "green");
  for (const Json& c : fight["sandbox"]) EXPECT_EQ(c["class"], "HumanObjector");
  EXPECT_NE(red["dead"].get<bool>(), green["dead"].get<bool>()) << "one of the two is dead";
  const Json& winner = red["dead"].get<bool>() ? green : red;
  const Json& loser = red["dead"].get<bool>() ? red : green;
  EXPECT_LT(winner["hp"].get<int>(), winner["maxHp"].get<int>()) << "the survivor was hurt";
  EXPECT_LT(loser["hp"].get<int>(), 0);
  EXPECT_TRUE(loser["kinematic"].get<bool>()) << "a dead human's own body is held still";
  EXPECT_GT(red["bloodStains"].get<int>() + green["bloodStains"].get<int>(), 0) << "blood was painted";
  auto spawns = AnalyticsEvents(data, "spawn");
  ASSERT_EQ(spawns.size(), 2u);
  EXPECT_EQ(spawns[0]["parameters"]["position"], "human_red_0");
  EXPECT_EQ(spawns[1]["parameters"]["position"], "human_green_0");
  double gap = green["position"][0].get<double>() - red["position"][0].get<double>();
  EXPECT_LT(std::abs(gap), 3.5) << "they met";
}

namespace {

// The sandbox entries of one catalogue category, with their places in the list.
std::vector<std::pair<int, Json>> EntriesOf(const Json& dump, const std::string& category) {
  std::vector<std::pair<int, Json>> out;
  const Json& sandbox = dump["sandbox"];
  for (size_t i = 0; i < sandbox.size(); ++i)
    if (sandbox[i]["item"].is_object() && sandbox[i]["item"]["category"] == category)
      out.emplace_back(static_cast<int>(i), sandbox[i]);
  return out;
}

// The entries of a script up to `until` seconds, then a quit.
std::string ScriptUntil(const std::string& name, double until) {
  Json all = Json::parse(ReadFile(Script(name)));
  Json cut = Json::array();
  for (const Json& e : all)
    if (e["at"].get<double>() < until && !e.contains("quit")) cut.push_back(e);
  cut.push_back(Json{{"at", until}, {"quit", true}});
  return cut.dump();
}

}  // namespace

// A red and a green brawler on "Map 0" with a pistol and a sword on the ground between them:
// each is tapped and claims the weapon nearest to it, then attack-all starts the fight. Stopped
// just after the claims, each holds its weapon.
TEST_F(AppRun, TwoRivalsClaimTheWeaponsLyingBetweenThem) {
  fs::path early = Write("claims.json", ScriptUntil("weapons.json", 34.0));
  Json claimed = Dump("claimed.json", {"--test-build", "--script", early.string()}, "data-claims");
  ASSERT_TRUE(claimed.is_object());
  auto guns = EntriesOf(claimed, "gun");
  auto blades = EntriesOf(claimed, "melee");
  ASSERT_EQ(guns.size(), 1u) << "the pistol lies on the map";
  ASSERT_EQ(blades.size(), 1u) << "the sword lies on the map";
  const Json& red = claimed["sandbox"][0];
  const Json& green = claimed["sandbox"][1];
  ASSERT_EQ(red["team"], "red");
  ASSERT_EQ(green["team"], "green");
  EXPECT_EQ(red["weapon"], Json::parse(R"({"category":"gun","group":"pistols","index":0})"));
  EXPECT_EQ(green["weapon"], Json::parse(R"({"category":"melee","group":"blades","index":0})"));
  EXPECT_EQ(guns[0].second["holder"], 0) << "the red brawler holds the pistol";
  EXPECT_EQ(blades[0].second["holder"], 1) << "the green brawler holds the sword";
  EXPECT_EQ(AnalyticsEvents(dir.path() / "data-claims", "control_click").size(), 2u);
}

// The same fight played out (about two game minutes): one of them wins, and a blade dropped by
// the fallen may stick in the survivor without flinging anyone off the map.
TEST_F(AppRun, AnArmedFightOfRivalsEndsWithAWinner) {
  const fs::path data = dir.path() / "data";
  Json fight = Dump("fight.json", {"--test-build", "--script", Script("weapons.json")});
  ASSERT_TRUE(fight.is_object());
  EXPECT_EQ(fight["scene"], "Map 0");
  ASSERT_EQ(fight["sandbox"].size(), 4u) << "two fighters and two weapons";
  const Json& red = fight["sandbox"][0];
  const Json& green = fight["sandbox"][1];
  ASSERT_EQ(red["team"], "red");
  ASSERT_EQ(green["team"], "green");
  EXPECT_NE(red["dead"].get<bool>(), green["dead"].get<bool>()) << "one of the two is dead";
  const Json& winner = red["dead"].get<bool>() ? green : red;
  const Json& loser = red["dead"].get<bool>() ? red : green;
  EXPECT_LT(winner["hp"].get<int>(), winner["maxHp"].get<int>()) << "the survivor was hurt";
  EXPECT_LT(loser["hp"].get<int>(), 0);
  EXPECT_TRUE(fight["play"]["projectiles"].is_number_integer());
  for (const Json& e : fight["sandbox"])
    EXPECT_LT(std::fabs(e["position"][0].get<float>()), 20.0f) << e["class"] << " is still on the stage";
  EXPECT_EQ(AnalyticsEvents(data, "spawn").size(), 4u);
}
