/*
 * Turns command-line words into an Options object by looking each one up in a single table of
 * flags, which also supplies the help text. The parser works out which words belong to a flag,
 * then the table row checks and stores the value, or it goes into the extra map. Checks share one
 * convention: they return an error text, empty for success. Parsing stops at the first error.
 */
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {

std::string ParseInt(const std::string& v, int64_t lo, int64_t hi, int64_t& out) {
  // strtoll sets errno on overflow but never clears it, so an old error would look like a new one.
  errno = 0;
  char* end = nullptr;
  long long n = std::strtoll(v.c_str(), &end, 10);
  // Text left after the number, as in "12x", leaves *end set. Empty text needs its own test,
  // because it parses as 0 with nothing left over. On an error out keeps its old value.
  if (v.empty() || !end || *end || errno || n < lo || n > hi)
    return "expects a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not '" + v + "'";
  out = n;
  return {};
}

std::string ParseSeconds(const std::string& v, double& out) {
  errno = 0;
  char* end = nullptr;
  double d = std::strtod(v.c_str(), &end);
  // strtod also reads "inf" and "nan", which isfinite refuses, and exponents, so "1e3" is 1000
  // seconds. The cap of 1e7 comes to about 6e8 frames at 1/60 s, which fits easily in the frame
  // count.
  if (v.empty() || !end || *end || errno || !std::isfinite(d) || d < 0 || d > 1e7)
    return "expects a number of seconds, not '" + v + "'";
  out = d;
  return {};
}

// "--out-style" paths given as "--data-dir=" arrive empty; they are refused because an empty field
// in Options means the flag was not given.
std::string NotEmpty(const std::string& v, std::string& out) {
  if (v.empty()) return "expects a value";
  out = v;
  return {};
}

std::vector<Flag>& Table() {
  // Built on the first call and shared from then on. It isn't const, so AddFlag can change it, and
  // the order of the rows is the order in the help.
  static std::vector<Flag> flags = {
      {"--headless", "", "no window and no audio device; fixed frame time of 1/60 s",
       [](Options& o, const std::string&) {
         o.headless = true;
         return std::string();
       }},
      {"--frames", "N", "stop after N frames",
       [](Options& o, const std::string& v) { return ParseInt(v, 0, int64_t{1} << 40, o.frames); }},
      {"--seconds", "S", "stop after S seconds of frame time",
       [](Options& o, const std::string& v) { return ParseSeconds(v, o.seconds); }},
      {"--screenshot", "FILE", "render the last frame to a PNG file (offscreen)",
       [](Options& o, const std::string& v) { return NotEmpty(v, o.screenshot); }},
      {"--size", "WxH", "window size, or the picture size of a headless run (default 1920x1080)",
       [](Options& o, const std::string& v) {
         // "1280x720" reads as 1280, 'x' and 720. Reading extra succeeds only if something
         // follows, so "1280x720p" is refused. Nothing is stored until all tests pass.
         int w = 0, h = 0;
         char x = 0, extra = 0;
         std::istringstream in(v);
         if (!(in >> w >> x >> h) || x != 'x' || (in >> extra) || w < 16 || h < 16 || w > 16384 || h > 16384)
           return "expects a size like 1280x720, not '" + v + "'";
         o.width = w;
         o.height = h;
         return std::string();
       }},
      {"--data-dir", "DIR", "folder of the saved store and the log", [](Options& o, const std::string& v) {
         return NotEmpty(v, o.dataDir);
       }},
      {"--config", "DIR", "folder of settings.json", [](Options& o, const std::string& v) {
         return NotEmpty(v, o.configDir);
       }},
      {"--game-data", "DIR", "the game's data folder (levels, texts)", [](Options& o, const std::string& v) {
         return NotEmpty(v, o.gameDataDir);
       }},
      {"--verbose", "", "print every log line on standard error (by default only warnings and errors; the log file has them all)",
       [](Options& o, const std::string&) {
         o.verbose = true;
         return std::string();
       }},
      {"--lang", "cn|en", "language of the texts", [](Options& o, const std::string& v) {
         if (v != "cn" && v != "en") return "expects cn or en, not '" + v + "'";
         o.lang = v;
         return std::string();
       }},
      {"--scene", "N", "start in scene N (0 menu, 1 level)", [](Options& o, const std::string& v) {
         // Starts at 0 because ParseInt leaves it alone on an error, and the value is stored
         // either way. The range makes the cast to int exact.
         int64_t n = 0;
         std::string err = ParseInt(v, 0, 1000, n);
         o.scene = static_cast<int>(n);
         return err;
       }},
      {"--mode", "MODE", "with --level: start that level (Classic, Hostage, Nade, FriendlyFire) as the menu would", {}, false},
      {"--level", "N", "with --mode: the level number (1-based)", {}, false},
      {"--script", "FILE|-", "run a JSON script of steps against the game (- reads standard input)", {}, true},
      {"--replay", "FILE", "play a recorded replay; print its outcome and physics hash", {}, true},
      {"--record", "FILE", "record the shots of each level played into a replay file", {}, false},
      {"--out", "DIR", "the folder a script's screenshots, a contact sheet or the solver's picture sequences of its wins are written under (default: the working folder)", {}, false},
      {"--save-journal", "FILE", "with --script: append each save of the store to FILE as it happens (kill tests)", {}, true},
      {"--check-save-journal", "FILE", "with --data-dir: check that the store holds the last save a journal saw (kill tests)", {}, true},
      {"--verify-levels", "[MODE]", "play the stored solution of every level (of one mode, or all)", {}, true, true},
      {"--jobs", "N", "with --verify-levels or --solve: work in N processes at once (default: one per core)",
       [](Options& o, const std::string& v) {
         // 0 can't be typed: it is kept to mean one process per core.
         int64_t n = 0;
         std::string err = ParseInt(v, 1, 256, n);
         o.jobs = static_cast<int>(n);
         return err;
       },
       true},
      {"--json", "", "print the tools' reports as JSON", {}, true},
      {"--solve", "LEVELFILE...", "search each level file for its fewest-shot win; report shots, winning share, aim windows, stability", {}, true, false, true},
      {"--contact-sheet", "MODE:CHAPTER", "solve a chapter's levels and draw their opening frames with the figures into one PNG under --out", {}, true},
      {"--generate", "Classic:FIRST-LAST", "make levels from the guide's archetypes, keep what the solver finds fair and on the curve, write them into the game data", {}, true},
      {"--seed", "N", "with --generate: the variation's seed (default 1)", [](Options& o, const std::string& v) {
         // The number is only checked here. The text goes into extra, where the tool options read
         // it, and only if it passed.
         int64_t n = 0;
         std::string err = ParseInt(v, 0, 1000000000, n);
         if (err.empty()) o.extra["--seed"] = v;
         return err;
       }, true},
      {"--write", "", "with --solve: store the best solution found in the level file", {}, true},
      {"--convert-composites", "LEVELFILE", "save the outline paths of a level file's tile walls into it, for rebuilding them as polygons", {}, false},
      {"--extract-chars", "FILE", "print the Chinese characters of a text file in order of first appearance (- reads standard input)", {}, false},
      {"--version", "", "print the version and exit", [](Options& o, const std::string&) {
         o.version = true;
         return std::string();
       }},
      {"--help", "", "print this help and exit", [](Options& o, const std::string&) {
         o.help = true;
         return std::string();
       }},
  };
  return flags;
}

// The pointer leads into the table itself, so it must not be kept across AddFlag, which may move
// the rows.
const Flag* Find(const std::string& name) {
  for (const Flag& f : Table())
    if (f.name == name) return &f;
  // Only a short form for --help, tried after the table, so a row named -h would come first.
  if (name == "-h") return Find("--help");
  return nullptr;
}

}  // namespace

const std::vector<Flag>& Flags() { return Table(); }

void AddFlag(Flag flag) {
  // A row with a known name is replaced where it stands, so it keeps its place in the help and no
  // name appears twice.
  for (Flag& f : Table())
    if (f.name == flag.name) {
      f = std::move(flag);
      return;
    }
  Table().push_back(std::move(flag));
}

// After an error the options still hold what earlier flags set, so the caller must look at the
// error first. A flag given twice normally keeps the last value.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool inlineValue = false;
    // Only the first '=' splits, so "--out=a=b" gives the value "a=b". Words without a leading
    // "--" are left whole.
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    const Flag* f = Find(arg);
    if (!f) {
      r.error = "unknown option '" + arg + "'";
      return r;
    }
    // The tests run from switch to optional value to required value. "--verify-levels --json"
    // leaves the mode empty and --json unread for the next turn, while "--verify-levels Classic"
    // falls through and takes the word.
    if (f->valueName.empty()) {
      if (inlineValue) {
        r.error = arg + " takes no value";
        return r;
      }
    } else if (!inlineValue && f->optionalValue && (i + 1 >= args.size() || args[i + 1].rfind("-", 0) == 0)) {
      // no value given: it stays empty
    } else if (!inlineValue) {
      // A required value may begin with a dash: "--script -" works, and "--frames -5" gets as far
      // as ParseInt, which refuses it by range.
      if (i + 1 >= args.size()) {
        r.error = arg + " needs a value (" + f->valueName + ")";
        return r;
      }
      // For "--solve a b --json" the value starts as "a", grows to "a\nb" and stops before --json.
      // Moving i here keeps the outer loop from reading the values as flags.
      value = args[++i];
      while (f->manyValues && i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0) value += "\n" + args[++i];
    }
    // Without its own function a row stores the value under its table name and the comma yields an
    // empty string, meaning success. A switch stores an empty value, which is enough for Has.
    std::string err = f->apply ? f->apply(r.options, value) : (r.options.extra[f->name] = value, std::string());
    if (!err.empty()) {
      r.error = arg + ": " + err;
      return r;
    }
  }
  return r;
}

std::string HelpText(const std::string& program) {
  std::ostringstream out;
  out << "Usage: " << program << " [options]\n\n"
      << "Ricochet, a 2D physics shooting puzzle. Without options it opens the game in a window.\n\n"
      << "Options:\n";
  auto row = [&](const Flag& f) {
    std::string left = "  " + f.name + (f.valueName.empty() ? "" : " " + f.valueName);
    out << left;
    // Help texts start at column 26: "  --frames N" is 12 characters and gets 14 spaces. A longer
    // left side puts its help on the next line.
    if (left.size() < 26) out << std::string(26 - left.size(), ' ');
    else out << "\n" << std::string(26, ' ');
    out << f.help << "\n";
  };
  for (const Flag& f : Flags())
    if (!f.headlessOnly) row(f);
  bool anyTools = false;
  for (const Flag& f : Flags())
    if (f.headlessOnly) {
      // The heading waits for the first tool row, so it is left out when there is none.
      if (!anyTools) out << "\nHeadless tools (with --headless):\n";
      anyTools = true;
      row(f);
    }
  out << "\nExamples:\n"
      << "  " << program << "                                   play in a window\n"
      << "  " << program << " --headless --seconds 5 --screenshot shot.png\n";
  return out.str();
}

std::string VersionText() { return std::string("ricochet ") + RICOCHET_VERSION; }

}  // namespace app
