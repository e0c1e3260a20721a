/*
 * Turns the command line into an AppOptions in one pass, then checks combinations of options. Each
 * argument is split into a name and an optional inline value, and the local helpers flag(),
 * value() and text() store the result or set `error`. The first bad argument ends the parse, so
 * `error` describes that one alone. UsageText() is a separate literal, so a new option has to be
 * added both there and in the chain of names.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

// The whole string has to be digits: "12x" stops at the x and fails, and a number too large for 64
// bits comes back as an error code.
bool ParseUnsigned(const std::string& s, uint64_t& out) {
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool ParseSeconds(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // Trailing text such as "5s" leaves `end` short of the string's end. strtod also accepts "inf"
  // and "nan" and overflows to infinity, which isfinite() turns away.
  return end == s.c_str() + s.size() && std::isfinite(out) && out > 0;
}

}  // namespace

// Starts from the defaults, so nothing is left from an earlier parse. When an option is repeated,
// the last value wins.
bool ParseOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
  out = AppOptions{};
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Splits at the first '=' only: "--script=a=b" gives the name "--script" and the value "a=b".
    // Arguments without the leading "--" stay whole.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    auto flag = [&](bool& field) {
      if (inlineValue) {
        error = name + " takes no value";
        return false;
      }
      field = true;
      return true;
    };
    // Prefers the inline value, else takes the next argument and moves `i` on, so the loop doesn't
    // read it again as an option. The next argument is taken whatever it looks like: "--seed -5"
    // passes "-5" on, and ParseUnsigned refuses it.
    auto value = [&](std::string& v) {
      if (inlineValue) {
        v = *inlineValue;
      } else if (i + 1 < args.size()) {
        v = args[++i];
      } else {
        error = name + " needs a value";
        return false;
      }
      // Catches "--seed=" as well as an empty argument.
      if (v.empty()) {
        error = name + " needs a value";
        return false;
      }
      return true;
    };
    auto text = [&](std::optional<std::string>& field) {
      std::string v;
      if (!value(v)) return false;
      field = v;
      return true;
    };

    bool ok = true;
    if (name == "--help" || name == "-h") {
      ok = flag(out.help);
    } else if (name == "--headless") {
      ok = flag(out.headless);
    } else if (name == "--render") {
      ok = flag(out.render);
    } else if (name == "--test-build") {
      ok = flag(out.testBuild);
    } else if (name == "--data-dir") {
      ok = text(out.dataDir);
    } else if (name == "--script") {
      ok = text(out.script);
    } else if (name == "--dump-state") {
      ok = text(out.dumpState);
    } else if (name == "--screenshot") {
      ok = text(out.screenshot);
    } else if (name == "--services") {
      ok = text(out.services);
    } else if (name == "--scene") {
      ok = text(out.scene);
    } else if (name == "--size") {
      std::string v;
      // Left empty on purpose: value() has already set `error`, and `ok` is now false. The other
      // options with parsed values use the same pattern.
      if (!(ok = value(v))) {
      } else if (auto size = ParseWindowSize(v)) {
        out.size = *size;
      } else {
        error = "--size needs WIDTHxHEIGHT in pixels, such as 1280x720 (got '" + v + "')";
        ok = false;
      }
    } else if (name == "--seed") {
      std::string v;
      uint64_t n = 0;
      if (!(ok = value(v))) {
      } else if (!ParseUnsigned(v, n)) {
        error = "--seed needs a whole number 0 or more (got '" + v + "')";
        ok = false;
      } else {
        out.seed = n;
      }
    } else if (name == "--frames") {
      std::string v;
      uint64_t n = 0;
      if (!(ok = value(v))) {
      } else if (!ParseUnsigned(v, n) || n == 0 || n > (1ull << 40)) {
        error = "--frames needs a whole number above 0 (got '" + v + "')";
        ok = false;
      } else {
        out.frames = static_cast<long long>(n);
      }
    } else if (name == "--seconds" || name == "--memory-every") {
      std::string v;
      double s = 0;
      if (!(ok = value(v))) {
      } else if (!ParseSeconds(v, s)) {
        error = name + " needs a number of seconds above 0 (got '" + v + "')";
        ok = false;
      } else {
        (name == "--seconds" ? out.seconds : out.memoryEvery) = s;
      }
    } else {
      // Quotes the argument as typed, since `name` has lost any "=value" part.
      error = "unknown option '" + args[i] + "'";
      ok = false;
    }
    if (!ok) return false;
  }
  // Checked after the loop, so the order of the options on the command line doesn't matter.
  if (out.render && !out.headless) {
    error = "--render goes with --headless (a window always renders)";
    return false;
  }
  if (out.screenshot && out.headless && !out.render) {
    error = "--screenshot with --headless needs --render (nothing is drawn otherwise)";
    return false;
  }
  return true;
}

std::string UsageText() {
  return R"(usage: zeph [options]

A physics sandbox: place characters, weapons and explosives and watch them fight.
Without options it opens a window and plays.

  --headless         no window and no sound; every frame lasts 1/60 s and frames run as
                     fast as they can, so a run with the same seed and script repeats exactly
  --render           with --headless: render every frame offscreen (needed for --screenshot)
  --frames N         stop after N frames
  --seconds S        stop after S seconds of unscaled game time
  --size WxH         the window's size (default 1280x720, fitted to the display) or, headless,
                     the screen's (default 960x540)
  --seed N           seed of the random generator (headless default: 1; window: the clock)
  --script FILE      play timed input from FILE (JSON, see README.md)
  --dump-state FILE  write the game's state as JSON to FILE at exit
  --screenshot FILE  write the last frame as PNG to FILE at exit
  --data-dir DIR     keep settings and saves in DIR (default: the user's data directory)
  --services FILE    settings of the stand-in ad, analytics and configuration services
  --scene KEY        start in the scene KEY instead of the first one (development)
  --test-build       run as a test build
  --memory-every S   print the resident memory every S seconds of unscaled game time
  -h, --help         show this text

Exit codes: 0 done, 1 the run failed (bad script, missing element, unwritable file),
2 bad command line.
)";
}

}  // namespace app
