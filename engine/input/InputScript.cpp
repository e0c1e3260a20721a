/*
 * Plays a timed JSON script as touch and key input. Parse checks the whole text and yields entries
 * in time order, or an error that names the source and, where known, the line; Load does this for
 * a file and installs the result through SetEntries. Each frame Feed expands the entries that have
 * come due into steps stamped with a frame number, then queues the steps due now on Input and
 * keeps the rest. Gestures such as a tap or pinch thus spread over several frames.
 */
#include "engine/input/InputScript.h"

#include <SDL.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Line where each element of the top-level array starts. nlohmann keeps no positions, and an
// error that names the entry's line is what a script author needs.
std::vector<int> EntryLines(std::string_view text) {
  std::vector<int> lines;
  int line = 1, depth = 0;
  bool inString = false, escape = false, expecting = false;
  for (char c : text) {
    if (c == '\n') ++line;
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      // Brackets and commas inside strings never reach the depth count.
      if (escape) escape = false;
      else if (c == '\\') escape = true;
      else if (c == '"') inString = false;
      continue;
    }
    bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (depth == 1 && expecting && !space && c != ']' && c != ',') {
      // Runs before the entry's own brace raises depth, so the line is taken while depth is still
      // 1.
      lines.push_back(line);
      expecting = false;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth == 1) expecting = true;
    } else if (c == ']' || c == '}') --depth;
    else if (c == ',' && depth == 1) expecting = true;
  }
  return lines;
}

int LineAt(std::string_view text, size_t byte) {
  int line = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

bool ReadPoint(const Json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  double x = j[0].get<double>(), y = j[1].get<double>();
  // Both ends are allowed, so 0 and 1 name the very edges of the screen.
  if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1)) return false;
  out = Vec2(static_cast<float>(x), static_cast<float>(y));
  return true;
}

// The key's SDL name in lower case, or empty when SDL does not know it.
std::string KeyName(const std::string& name) {
  // Going to a key code and back gives SDL's own spelling: "SPACE" becomes "Space" and then
  // "space", the form Input stores.
  SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
  if (code == SDLK_UNKNOWN) return {};
  std::string out = SDL_GetKeyName(code);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Reads one entry; returns an empty string or what is wrong with it.
std::string ReadEntry(const Json& j, ScriptEntry& e) {
  using A = ScriptEntry::Action;
  if (!j.is_object()) return "an entry is an object like {\"at\": 1.5, \"tap\": [0.5, 0.5]}";
  auto at = j.find("at");
  if (at == j.end()) return "missing \"at\" (seconds since start)";
  if (!at->is_number() || !std::isfinite(at->get<double>()) || at->get<double>() < 0)
    return "\"at\" must be a number of seconds, 0 or more";
  e.at = at->get<double>();

  static const char* const kActions[] = {"tap", "down", "move", "up", "pinch", "click", "key", "quit"};
  const char* action = nullptr;
  // Finds the single action key and rejects unknown fields, so a misspelt name is an error rather
  // than silently ignored.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "at" || it.key() == "optional") continue;
    const char* match = nullptr;
    for (const char* k : kActions)
      if (it.key() == k) match = k;
    if (!match) return "unknown field \"" + it.key() + "\"";
    if (action) return std::string("one action per entry (has \"") + action + "\" and \"" + match + "\")";
    action = match;
  }
  if (!action) return "no action (tap, down, move, up, pinch, click, key or quit)";
  if (auto optional = j.find("optional"); optional != j.end()) {
    if (std::string(action) != "click") return "\"optional\" belongs to a click";
    if (!optional->is_boolean()) return "\"optional\" takes true or false";
    e.optional = optional->get<bool>();
  }
  const Json& v = j.at(action);
  std::string a = action;
  if (a == "tap" || a == "down" || a == "move" || a == "up") {
    e.action = a == "tap" ? A::Tap : a == "down" ? A::Down : a == "move" ? A::Move : A::Up;
    if (!ReadPoint(v, e.a)) return "\"" + a + "\" needs [x, y] with x and y in 0..1";
  } else if (a == "pinch") {
    e.action = A::Pinch;
    // The scale must stay a usable float: 1e300 would fling the fingers to infinity.
    double scale = v.is_array() && v.size() == 3 && v[2].is_number() ? v[2].get<double>() : 0;
    // The scale is tested again as a float because a tiny double such as 1e-300 is above 0 but
    // turns into 0 when narrowed, which would draw both fingers to one point.
    if (!v.is_array() || v.size() != 3 || !ReadPoint(v[0], e.a) || !ReadPoint(v[1], e.b) || !(scale > 0) ||
        !(scale <= std::numeric_limits<float>::max()) || !(static_cast<float>(scale) > 0))
      return "\"pinch\" needs [[x1, y1], [x2, y2], scale] with points in 0..1 and a scale above 0";
    e.scale = static_cast<float>(scale);
  } else if (a == "click") {
    e.action = A::Click;
    if (!v.is_string() || v.get<std::string>().empty()) return "\"click\" needs the element's name";
    e.name = v.get<std::string>();
  } else if (a == "key") {
    e.action = A::Key;
    if (!v.is_string()) return "\"key\" needs a key name such as \"space\"";
    e.name = KeyName(v.get<std::string>());
    if (e.name.empty()) return "unknown key \"" + v.get<std::string>() + "\"";
  } else {
    e.action = A::Quit;
    if (v != true) return "\"quit\" takes true";
  }
  return {};
}

}  // namespace

InputScript::InputScript() {
  // Systems made while the frame walks them would upset that walk, so Input is made now.
  if (Runtime* rt = Runtime::TryCurrent()) rt->GetSystem<Input>();
}

bool InputScript::Parse(std::string_view text, std::string_view source, std::vector<ScriptEntry>& out,
                        std::string& error) {
  // On failure out is left empty, never half filled: it is cleared here and again when an entry is
  // rejected.
  out.clear();
  std::string where(source);
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // The parser counts bytes from 1, while LineAt takes an offset from 0. A count of 0 is kept at
    // 0 so the subtraction cannot wrap round.
    size_t byte = e.byte > 0 ? e.byte - 1 : 0;
    error = where + ":" + std::to_string(LineAt(text, byte)) + ": not valid JSON (" + e.what() + ")";
    return false;
  } catch (const Json::exception& e) {
    // A number too large for a double: the parser gives no position for it.
    error = where + ": not valid JSON (" + e.what() + ")";
    return false;
  }
  if (!root.is_array()) {
    error = where + ":1: a script is a JSON array of entries";
    return false;
  }
  std::vector<int> lines = EntryLines(text);
  double last = 0;
  for (size_t i = 0; i < root.size(); ++i) {
    ScriptEntry e;
    e.line = i < lines.size() ? lines[i] : 0;
    std::string prefix = where + ":" + std::to_string(e.line) + ": entry " + std::to_string(i + 1) + ": ";
    std::string problem = ReadEntry(root[i], e);
    // Equal times are allowed and play in the order written: 1.5 after 1.5 passes, 1.4 after 1.5
    // does not. Feed relies on this order, since it stops at the first entry not yet due.
    if (problem.empty() && e.at < last) problem = "\"at\" goes back in time (entries are played in order)";
    if (!problem.empty()) {
      error = prefix + problem;
      out.clear();
      return false;
    }
    last = e.at;
    out.push_back(std::move(e));
  }
  return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the script";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // Parsed into a local list, so a script that fails to load leaves the present one untouched.
  std::vector<ScriptEntry> entries;
  if (!Parse(ss.str(), path, entries, error)) return false;
  SetEntries(std::move(entries), path);
  return true;
}

void InputScript::SetEntries(std::vector<ScriptEntry> entries, std::string source) {
  entries_ = std::move(entries);
  source_ = std::move(source);
  // Starts from the first entry and drops steps still waiting from the old script. frame_ is not
  // reset; steps only use offsets from its current value.
  next_ = 0;
  steps_.clear();
  error_.clear();
  quit_ = false;
}

void InputScript::OnBeginFrame() {
  Feed(Time::unscaledTime(), Runtime::Current().GetSystem<Input>());
  // Checked after Feed, so the steps due in this frame are queued before the quit is requested.
  if (quit_) Runtime::Current().Quit();
}

// On a 1920 by 1080 screen, (0.25, 0.25) becomes (480, 810).
Vec2 InputScript::ToPixels(Vec2 n) const {
  // Scripts count from the top left like the screen's author sees it; pixels count from the
  // bottom left.
  return Vec2(n.x * static_cast<float>(Screen::width()), (1.0f - n.y) * static_cast<float>(Screen::height()));
}

void InputScript::Expand(const ScriptEntry& e) {
  using A = ScriptEntry::Action;
  // Offset 0 means the current frame, as Feed raises frame_ before it expands and plays the steps
  // afterwards.
  auto add = [&](int offset, StepKind kind, int finger, Vec2 pos, std::string key = {}) {
    steps_.push_back({frame_ + offset, kind, finger, pos, std::move(key)});
  };
  switch (e.action) {
    case A::Tap:
      add(0, StepKind::Down, 0, ToPixels(e.a));
      add(1, StepKind::Up, 0, ToPixels(e.a));
      break;
    case A::Down: add(0, StepKind::Down, 0, ToPixels(e.a)); break;
    case A::Move: add(0, StepKind::Move, 0, ToPixels(e.a)); break;
    case A::Up: add(0, StepKind::Up, 0, ToPixels(e.a)); break;
    case A::Pinch: {
      // Scaling is about the midpoint. Fingers at x 0.4 and 0.6 with scale 2 end at 0.3 and 0.7;
      // with scale 8 they would pass the edges and are held at 0 and 1.
      Vec2 mid = (e.a + e.b) * 0.5f;
      Vec2 from[2] = {e.a, e.b};
      // A finger cannot leave the screen, however wide the spread.
      Vec2 to[2] = {glm::clamp(mid + (e.a - mid) * e.scale, Vec2(0), Vec2(1)),
                    glm::clamp(mid + (e.b - mid) * e.scale, Vec2(0), Vec2(1))};
      // The first frame is the press and the last the release, which leaves the frames between for
      // moves. The final move has t = 1, so the fingers are already at their end points when they
      // lift.
      const int moves = kPinchFrames - 2;
      for (int f = 0; f < 2; ++f) {
        add(0, StepKind::Down, f, ToPixels(from[f]));
        for (int k = 1; k <= moves; ++k) {
          float t = static_cast<float>(k) / static_cast<float>(moves);
          add(k, StepKind::Move, f, ToPixels(from[f] + (to[f] - from[f]) * t));
        }
        add(kPinchFrames - 1, StepKind::Up, f, ToPixels(to[f]));
      }
      break;
    }
    case A::Click: {
      // Looked up when the click falls due, not when the script is parsed, so the element need
      // only exist by then. The result skips ToPixels and must already be in Input's pixels.
      std::optional<Vec2> centre = locator_ ? locator_(e.name) : std::nullopt;
      // An optional click without a match is passed over with no error, and the script goes on.
      if (!centre && e.optional) break;
      if (!centre) {
        error_ = source_ + ":" + std::to_string(e.line) + ": no active interface element named \"" + e.name + "\"";
        return;
      }
      add(0, StepKind::Down, 0, *centre);
      add(1, StepKind::Up, 0, *centre);
      break;
    }
    case A::Key:
      add(0, StepKind::KeyDown, 0, {}, e.name);
      add(1, StepKind::KeyUp, 0, {}, e.name);
      break;
    case A::Quit: quit_ = true; break;
  }
}

void InputScript::Feed(double now, Input& input) {
  ++frame_;
  // A little slack: the clock sums float frame deltas, and 120 frames of 1/60 s is 2 s.
  while (!failed() && next_ < entries_.size() && entries_[next_].at <= now + 1e-4) Expand(entries_[next_++]);
  // Steps that are not yet due move here in their old order, so those falling on the same frame
  // are still queued in the order they were added.
  std::vector<Step> later;
  for (Step& s : steps_) {
    if (s.frame > frame_) {
      later.push_back(std::move(s));
      continue;
    }
    switch (s.kind) {
      case StepKind::Down: input.QueueFingerDown(s.finger, s.pos); break;
      case StepKind::Move: input.QueueFingerMove(s.finger, s.pos); break;
      case StepKind::Up: input.QueueFingerUp(s.finger, s.pos); break;
      case StepKind::KeyDown: input.QueueKeyDown(s.key); break;
      case StepKind::KeyUp: input.QueueKeyUp(s.key); break;
    }
  }
  steps_ = std::move(later);
}

}  // namespace engine
