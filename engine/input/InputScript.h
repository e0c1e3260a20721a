#pragma once
// Timed pointer, touch and key input read from a JSON file, fed into Input as if a player did
// it: headless runs and end-to-end tests play the game through it.
//
// The file is an array of entries; `at` is unscaled seconds since start, points are
// normalised screen coordinates (0..1 from the top left):
//   {"at": 1.5, "tap": [x, y]}          finger down, up on the next frame
//   {"at": 2, "down": [x, y]}  {"at": 2.1, "move": [x, y]}  {"at": 2.3, "up": [x, y]}
//   {"at": 3, "pinch": [[x1, y1], [x2, y2], scale]}   two fingers spread by `scale`
//   {"at": 4, "click": "Name"}          taps the centre of the named interface element
//   {"at": 4, "click": "Name", "optional": true}   the same, skipped when no such element is up
//   {"at": 5, "key": "space"}           key down, up on the next frame
//   {"at": 9, "quit": true}
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class Input;

struct ScriptEntry {
  enum class Action { Tap, Down, Move, Up, Pinch, Click, Key, Quit };
  Action action = Action::Tap;
  double at = 0;
  int line = 0;          // line of the file where the entry starts
  Vec2 a{0}, b{0};       // normalised points (pinch: both fingers)
  float scale = 1;       // pinch
  std::string name;      // click: element name; key: key name
  bool optional = false;  // click: a missing element is skipped, not a failure
};

class InputScript : public System {
 public:
  // Finds the screen centre (pixels, bottom-left origin) of an active interface element by
  // name; nothing when there is none. Installed by whoever owns the interface.
  using ElementLocator = std::function<std::optional<Vec2>(std::string_view name)>;

  // Frames a pinch takes from touch to release (moves on the frames in between).
  static constexpr int kPinchFrames = 10;

  // Makes sure the current runtime (if any) has the input system it feeds.
  InputScript();
  // Before the input system, so what the script feeds shows in the same frame.
  int Order() const override { return -200; }
  void OnBeginFrame() override;

  // Parses a whole script. On failure returns false and sets `error` to a message naming the
  // source and the line ("name:7: ...").
  static bool Parse(std::string_view text, std::string_view source, std::vector<ScriptEntry>& out,
                    std::string& error);
  // Loads a file into this player (replacing what it held).
  bool Load(const std::string& path, std::string& error);
  void SetEntries(std::vector<ScriptEntry> entries, std::string source);
  void SetElementLocator(ElementLocator locator) { locator_ = std::move(locator); }

  // Feeds into `input` what is due by `now` (unscaled seconds). Called once a frame.
  void Feed(double now, Input& input);

  // A run-time failure (a missing element); the run should end with it.
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // Every entry has been played and its last step fed.
  bool finished() const { return next_ >= entries_.size() && steps_.empty(); }
  bool quitRequested() const { return quit_; }

 private:
  enum class StepKind { Down, Move, Up, KeyDown, KeyUp };
  // One thing to feed on one frame; an entry expands into steps over the frames it spans.
  struct Step {
    long long frame;
    StepKind kind;
    int finger;
    Vec2 pos;
    std::string key;
  };
  void Expand(const ScriptEntry& e);
  Vec2 ToPixels(Vec2 normalised) const;

  std::vector<ScriptEntry> entries_;
  std::string source_;
  ElementLocator locator_;
  size_t next_ = 0;
  long long frame_ = 0;
  std::vector<Step> steps_;
  std::string error_;
  bool quit_ = false;
};

}  // namespace engine
