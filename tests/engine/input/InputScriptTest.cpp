/*
 * Tests scripted input from JSON text to the values that Input reports. Parsing turns an array
 * into timed entries, or into one error that names the source and line. Playback lets the
 * InputScript system of a test runtime apply entries as unscaled time reaches them. Positions are
 * fractions of the screen from the top left, so the screen size must be set before frames run, and
 * the press and release of a tap fall in different frames.
 */
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "support/TestRuntime.h"

using engine::Input;
using engine::InputScript;
using engine::ScriptEntry;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// The file name passed in is just a label for messages. A failed parse is reported but does not
// stop the test, so a caller that indexes the result has to check its size first.
std::vector<ScriptEntry> ParseOk(const std::string& text) {
  std::vector<ScriptEntry> out;
  std::string error;
  EXPECT_TRUE(InputScript::Parse(text, "s.json", out, error)) << error;
  return out;
}

// The script system of a fresh runtime, playing `text`, on a 1000 x 500 screen.
struct ScriptTest : ::testing::Test {
  testing_support::TestRuntime rt;
  InputScript& script = rt.rt().GetSystem<InputScript>();
  void Play(const std::string& text) {
    engine::Screen::Set(1000, 500, 160);
    script.SetEntries(ParseOk(text), "s.json");
  }
};

}  // namespace

TEST(InputScriptParse, ReadsEveryAction) {
  auto e = ParseOk(R"([
    {"at": 0, "tap": [0.5, 0.6]},
    {"at": 1.5, "down": [0, 1]}, {"at": 2, "move": [0.1, 0.2]}, {"at": 2, "up": [1, 0]},
    {"at": 3, "pinch": [[0.4, 0.5], [0.6, 0.5], 1.5]},
    {"at": 4, "click": "PlayButton"},
    {"at": 5, "key": "Space"},
    {"at": 9, "quit": true}
  ])");
  using A = ScriptEntry::Action;
  ASSERT_EQ(e.size(), 8u);
  EXPECT_EQ(e[0].action, A::Tap);
  EXPECT_EQ(e[0].a, Vec2(0.5f, 0.6f));
  EXPECT_EQ(e[0].line, 2);
  EXPECT_EQ(e[1].action, A::Down);
  EXPECT_EQ(e[1].at, 1.5);
  EXPECT_EQ(e[2].action, A::Move);
  EXPECT_EQ(e[3].action, A::Up);
  EXPECT_EQ(e[3].line, 3);  // several entries on one line share it
  EXPECT_EQ(e[4].action, A::Pinch);
  EXPECT_EQ(e[4].b, Vec2(0.6f, 0.5f));
  EXPECT_FLOAT_EQ(e[4].scale, 1.5f);
  EXPECT_EQ(e[5].name, "PlayButton");
  EXPECT_EQ(e[6].name, "space");  // key names are normalised to SDL's, lower case
  EXPECT_EQ(e[7].action, A::Quit);
  EXPECT_EQ(e[7].line, 7);
  EXPECT_TRUE(ParseOk("[]").empty());
}

TEST(InputScriptParse, MalformedLinesNameTheLine) {
  struct Case {
    const char* entry;
    const char* fragment;
  };
  // 1e300 and 1e-300 are finite and positive as doubles, but a float would turn them into infinity
  // and zero, so they are refused like a scale of 0.
  const Case cases[] = {
      {R"({"at": 2 "tap": [0.1, 0.1]})", "not valid JSON"},
      {R"({"tap": [0.1, 0.1]})", "missing \"at\""},
      {R"({"at": -1, "tap": [0.1, 0.1]})", "\"at\" must be"},
      {R"({"at": "2", "tap": [0.1, 0.1]})", "\"at\" must be"},
      {R"({"at": 2, "tpa": [0.1, 0.1]})", "unknown field \"tpa\""},
      {R"({"at": 2, "tap": [0.1, 0.1], "up": [0.1, 0.1]})", "one action per entry"},
      {R"({"at": 2})", "no action"},
      {R"({"at": 2, "tap": [1.5, 0.1]})", "\"tap\" needs [x, y]"},
      {R"({"at": 2, "down": [0.1]})", "\"down\" needs [x, y]"},
      {R"({"at": 2, "move": ["a", 0.1]})", "\"move\" needs [x, y]"},
      {R"({"at": 2, "pinch": [[0.1, 0.1], [0.2, 0.2], 0]})", "\"pinch\" needs"},
      {R"({"at": 2, "pinch": [[0.1, 0.1], 2]})", "\"pinch\" needs"},
      {R"({"at": 2, "pinch": [[0.1, 0.1], [0.2, 0.2], 1e300]})", "\"pinch\" needs"},
      {R"({"at": 2, "pinch": [[0.1, 0.1], [0.2, 0.2], 1e-300]})", "\"pinch\" needs"},
      {R"({"at": 2, "click": ""})", "\"click\" needs"},
      {R"({"at": 2, "tap": [0.5, 0.5], "optional": true})", "belongs to a click"},
      {R"({"at": 2, "click": "A", "optional": 1})", "takes true or false"},
      {R"({"at": 2, "key": "notakey"})", "unknown key \"notakey\""},
      {R"({"at": 2, "key": 32})", "\"key\" needs"},
      {R"({"at": 2, "quit": false})", "\"quit\" takes true"},
      {R"({"at": 0.5, "tap": [0.1, 0.1]})", "goes back in time"},
      {R"(7)", "an entry is an object"},
  };
  for (const Case& c : cases) {
    std::string text = std::string("[{\"at\": 0, \"tap\": [0.5, 0.5]},\n{\"at\": 1, \"key\": \"a\"},\n") + c.entry + "\n]";
    std::vector<ScriptEntry> out;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, "bad.json", out, error)) << c.entry;
    EXPECT_NE(error.find("bad.json:3:"), std::string::npos) << c.entry << " -> " << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.entry << " -> " << error;
    // A failed parse hands back nothing, not even the two good entries ahead of the bad one.
    EXPECT_TRUE(out.empty());
  }
  std::vector<ScriptEntry> out;
  std::string error;
  EXPECT_FALSE(InputScript::Parse(R"({"at": 1})", "obj.json", out, error));
  EXPECT_NE(error.find("obj.json:1: a script is a JSON array"), std::string::npos) << error;
}

TEST(InputScriptParse, MissingFileIsAnError) {
  InputScript script;
  std::string error;
  EXPECT_FALSE(script.Load("/nonexistent/script.json", error));
  EXPECT_NE(error.find("/nonexistent/script.json"), std::string::npos) << error;
}

TEST_F(ScriptTest, TapIsDownThenUpOnTheNextFrame) {
  Play(R"([{"at": 0.05, "tap": [0.25, 0.2]}])");
  rt.Frames(2);  // unscaled time 1/30 s: not due yet
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The third frame brings the time to 3/60 = 0.05 s, when the tap is due.
  rt.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // x is 0.25 * 1000 = 250 and y is (1 - 0.2) * 500 = 400.
  EXPECT_EQ(Input::mousePosition(), Vec2(250, 400));  // from the top left to pixels from the bottom left
  rt.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  rt.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(script.finished());
}

TEST_F(ScriptTest, DragHoldsThePointerBetweenDownAndUp) {
  Play(R"([{"at": 0, "down": [0.1, 0.5]}, {"at": 0.1, "move": [0.3, 0.5]}, {"at": 0.2, "up": [0.5, 0.5]}])");
  rt.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  rt.Frames(5);  // frame 6: 0.1 s reached, moved
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(300, 250));
  // The move from 0.1 to 0.3 of 1000 pixels comes as one jump of 200; the pointer is not moved
  // gradually between entries.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(200, 0));
  // Frame 12 reaches 0.2 s; the up entry carries its own position, so the pointer jumps to x = 500
  // as it is released.
  rt.Frames(6);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(500, 250));
}

TEST_F(ScriptTest, PinchMovesTwoFingersApartWithDeltas) {
  Play(R"([{"at": 0, "pinch": [[0.4, 0.5], [0.6, 0.5], 2]}])");
  rt.Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(400, 250));
  EXPECT_EQ(Input::GetTouch(1).position, Vec2(600, 250));
  // The fingers spread from 400 and 600 to 300 and 700 about the midpoint 500, so the deltas must
  // add up to -100 and +100.
  Vec2 sum[2] = {Vec2(0), Vec2(0)};
  float lastDistance = 200;
  // The first pinch frame begins the touches and the last ends them, leaving kPinchFrames - 2
  // frames of movement for this loop.
  for (int f = 1; f < InputScript::kPinchFrames - 1; ++f) {
    rt.Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(Input::GetTouch(i).phase, TouchPhase::Moved);
      sum[i] += Input::GetTouch(i).deltaPosition;
    }
    float d = glm::length(Input::GetTouch(1).position - Input::GetTouch(0).position);
    EXPECT_GT(d, lastDistance);
    lastDistance = d;
  }
  // Spread about the midpoint to twice the distance.
  EXPECT_NEAR(sum[0].x, -100, 1e-3);
  EXPECT_NEAR(sum[1].x, 100, 1e-3);
  EXPECT_NEAR(lastDistance, 400, 1e-3);
  rt.Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  rt.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(ScriptTest, ClickTapsTheLocatedElementOrFailsNamingTheLine) {
  Play("[{\"at\": 0, \"click\": \"Play\"},\n {\"at\": 0.05, \"click\": \"Gone\", \"optional\": true},\n"
       " {\"at\": 0.1, \"click\": \"Gone\"}]");
  // The locator answers in Input's pixels, as the pointer ends up at exactly (320, 40); nullopt
  // means there is no such element.
  script.SetElementLocator([](std::string_view name) -> std::optional<Vec2> {
    if (name == "Play") return Vec2(320, 40);
    return std::nullopt;
  });
  rt.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(320, 40));
  EXPECT_FALSE(script.failed());
  rt.Frames(6);
  EXPECT_TRUE(script.failed());
  EXPECT_NE(script.error().find("s.json:3:"), std::string::npos) << script.error();
  EXPECT_NE(script.error().find("\"Gone\""), std::string::npos) << script.error();
}

TEST_F(ScriptTest, KeyPressAndQuit) {
  // One frame is 1/60 s, about 0.017, so quit at 0.02 waits for the second frame, the same one
  // that releases the key.
  Play(R"([{"at": 0, "key": "space"}, {"at": 0.02, "quit": true}])");
  rt.Frames(1);
  EXPECT_TRUE(Input::GetKeyDown("space"));
  EXPECT_FALSE(rt.rt().QuitRequested());
  rt.Frames(1);
  EXPECT_TRUE(Input::GetKeyUp("space"));
  EXPECT_TRUE(rt.rt().QuitRequested());
}
