// Runs the real `zeph` headless and checks what it leaves behind: exit code, messages, dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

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
