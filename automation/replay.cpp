/*
 * Converts replays to and from JSON and computes the hashes they carry. Reading runs from
 * ReadReplayFile through the parser to ReplayFromJson, which calls ShotFromJson for each shot; the
 * first problem stops it, and each layer puts its own place in front of the message. Numbers are
 * checked against a range on the way in, so code that plays a replay can rely on those limits.
 * Writing goes the other way, through ReplayToJson and a temporary file.
 */
#include "automation/replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/levelfile.h"
#include "engine/core/jsontext.h"
#include "engine/core/resources.h"

namespace automation {

using nlohmann::json;

namespace {

// Accepts [x, y] or an object with x and y. The limits are checked after `out` is written, so
// `out` may hold a rejected point when this returns false.
bool ReadPoint(const json& j, eng::Vector2& out) {
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    out = {j[0].get<float>(), j[1].get<float>()};
  } else if (j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number()) {
    out = {j["x"].get<float>(), j["y"].get<float>()};
  } else {
    return false;
  }
  return std::isfinite(out.x) && std::isfinite(out.y) && std::fabs(out.x) <= 1e4f && std::fabs(out.y) <= 1e4f;
}

// The double whose shortest text is the float's shortest text, so files show
// 4.8 rather than 4.800000190734863 and still read back to the same float.
double Tidy(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", f);
  // Tries ever longer texts until one reads back as the same float. For 4.8f one digit gives 5,
  // which differs; two give 4.8, which matches. Nine significant digits are enough for any float,
  // so the loop needs no failure case.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, f);
    if (std::strtof(buf, nullptr) == f) break;
  }
  return std::strtod(buf, nullptr);
}

}  // namespace

std::string ProgramVersion() { return RICOCHET_VERSION; }

// Can be chained: passing the last result as `h` continues the hash, so data fed in pieces gives
// the same value as in one go. With size 0 `h` comes back unchanged and `data` may be null.
uint64_t Fnv1a(const void* data, size_t size, uint64_t h) {
  auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string Hex64(uint64_t v) {
  // Sixteen digits and the closing zero. Padding keeps the length fixed, so 255 becomes
  // 00000000000000ff.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Gives an empty string when the file is missing or cannot be opened, which callers can tell from
// a real hash by its lack of a prefix.
std::string LevelFileHash(GameMode mode, int level) {
  auto path = eng::Resources::DataPath(levelfile::ResourcePath(mode, level) + ".json");
  if (!path) return {};
  // Hashed as read, through no buffer of the stream's own: every level
  // start of a scripted run asks.
  std::ifstream in;
  // Has to come before open(): on common standard libraries the call has no effect once the file
  // is open.
  in.rdbuf()->pubsetbuf(nullptr, 0);
  in.open(*path, std::ios::binary);
  if (!in) return {};
  uint64_t h = Fnv1a(nullptr, 0);
  // The last read usually comes up short and fails, yet its bytes still count. A file of 5000
  // bytes gives 4096, then a failed read with 904 in gcount, which is hashed too; the next gcount
  // is 0 and ends the loop.
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) h = Fnv1a(chunk, static_cast<size_t>(in.gcount()), h);
  return "fnv1a64:" + Hex64(h);
}

// A negative frame means the shot has none. The key is then left out, since ShotFromJson takes
// only 0 and up.
json ShotToJson(const ReplayShot& s) {
  json j = {{"frame", s.frame}, {"weapon", levelfile::WeaponName(s.weapon)}, {"aim", {Tidy(s.aim.x), Tidy(s.aim.y)}}, {"hold", Tidy(s.hold)}};
  if (s.frame < 0) j.erase("frame");
  if (s.wait > 0) j["wait"] = Tidy(s.wait);
  return j;
}

// Rounds to the nearest frame: 0.5 s at 0.02 s a frame is 25. `frameTime` must not be 0; replays
// that were read in have at least 0.0001, so even the longest wait of 60 s is 600000 frames and
// fits an int.
int WaitFrames(const ReplayShot& s, float frameTime) { return std::max(0, static_cast<int>(std::lround(s.wait / frameTime))); }

// Takes a full shot object or just a point. `out` is reset first, so a bare point leaves every
// field but the aim at its default, whatever the caller passed in.
bool ShotFromJson(const json& j, ReplayShot& out, std::string& error) {
  out = ReplayShot{};
  // An object with an x key is read as a point, and its other keys besides y are ignored.
  if (j.is_array() || (j.is_object() && j.contains("x"))) {
    if (ReadPoint(j, out.aim)) return true;
    error = "an aim point must be [x, y] with finite numbers";
    return false;
  }
  if (!j.is_object()) {
    error = "a shot must be an object or [x, y]";
    return false;
  }
  if (!j.contains("aim") || !ReadPoint(j["aim"], out.aim)) {
    error = "'aim' must be [x, y] in world units";
    return false;
  }
  if (!eng::ReadWhole(j, "frame", 0, int64_t{1} << 40, out.frame, error)) return false;
  if (j.contains("weapon")) {
    auto weapon = levelfile::WeaponIndex(j["weapon"]);
    if (!weapon) {
      error = kWeaponProblem;
      return false;
    }
    out.weapon = *weapon;
  }
  // The second read is skipped when the first fails, so `error` speaks of the first bad value.
  return eng::ReadNumber(j, "hold", 0, 60, out.hold, error) && eng::ReadNumber(j, "wait", 0, 60, out.wait, error);
}

json OutcomeToJson(const Outcome& o) {
  return {{"outcome", o.outcome}, {"shots", o.shots},   {"maxShots", o.maxShots},
          {"stars", o.stars},     {"frames", o.frames}, {"physicsHash", o.physicsHash}};
}

json ReplayToJson(const Replay& r) {
  json shots = json::array();
  for (auto& s : r.shots) shots.push_back(ShotToJson(s));
  json j = {{"replay", 1},
            {"version", r.version},
            {"mode", SaveKeys::ModeText(r.mode)},
            {"level", r.level},
            {"levelFile", r.levelFile},
            {"levelHash", r.levelHash},
            {"frameTime", Tidy(r.frameTime)},
            {"seed", r.seed},
            {"rockets", r.rockets},
            {"grenades", r.grenades},
            {"shots", shots}};
  // Left out when the replay has no outcome, so a reader can tell that from an undecided one.
  if (r.recorded) j["recorded"] = OutcomeToJson(*r.recorded);
  return j;
}

// Returns nullopt at the first problem, with `error` set for the user.
std::optional<Replay> ReplayFromJson(const json& j, std::string& error) {
  if (!j.is_object()) {
    error = "a replay must be a JSON object";
    return std::nullopt;
  }
  Replay r;
  auto mode = j.contains("mode") && j["mode"].is_string() ? SaveKeys::ParseMode(j["mode"].get<std::string>()) : std::nullopt;
  if (!mode) {
    error = "'mode' must be Classic, Hostage, Nade or FriendlyFire";
    return std::nullopt;
  }
  r.mode = *mode;
  // The mode must be known by now, because the highest level number depends on it. The helper's
  // own message is replaced by one that names the range.
  if (!j.contains("level") || !eng::ReadWhole(j, "level", 1, SaveKeys::LevelCount(r.mode), r.level, error)) {
    error = "'level' must be a level number of the mode (1 to " + std::to_string(SaveKeys::LevelCount(r.mode)) + ")";
    return std::nullopt;
  }
  // Below a tenth of a millisecond a frame time only risks dividing by nothing.
  if (!eng::ReadNumber(j, "frameTime", 1e-4, 0.25, r.frameTime, error) ||
      !eng::ReadWhole(j, "seed", INT32_MIN, INT32_MAX, r.seed, error) ||
      !eng::ReadWhole(j, "rockets", 0, 9999, r.rockets, error) || !eng::ReadWhole(j, "grenades", 0, 9999, r.grenades, error))
    return std::nullopt;
  for (const char* key : {"version", "levelFile", "levelHash"})
    if (j.contains(key) && !j[key].is_string()) {
      error = std::string("'") + key + "' must be a text";
      return std::nullopt;
    }
  r.version = j.value("version", "");
  r.levelFile = j.value("levelFile", "");
  r.levelHash = j.value("levelHash", "");
  // The cap bounds the work and memory one file can ask for.
  if (!j.contains("shots") || !j["shots"].is_array() || j["shots"].size() > 1000) {
    error = "'shots' must be a list of at most 1000 shots";
    return std::nullopt;
  }
  // Numbered from 0, so a bad third shot is reported as shots[2] followed by its reason.
  for (size_t i = 0; i < j["shots"].size(); ++i) {
    ReplayShot s;
    std::string why;
    if (!ShotFromJson(j["shots"][i], s, why)) {
      error = "shots[" + std::to_string(i) + "]: " + why;
      return std::nullopt;
    }
    r.shots.push_back(s);
  }
  // A `recorded` that is not an object is passed over, and the replay loads without an outcome.
  if (j.contains("recorded") && j["recorded"].is_object()) {
    const json& o = j["recorded"];
    // json::value() throws on a key of the wrong kind, so each is checked first.
    for (const char* key : {"outcome", "physicsHash"})
      if (o.contains(key) && !o[key].is_string()) {
        error = std::string("'recorded.") + key + "' must be a text";
        return std::nullopt;
      }
    Outcome out;
    if (!eng::ReadWhole(o, "shots", 0, 1000, out.shots, error) || !eng::ReadWhole(o, "maxShots", 0, 1000, out.maxShots, error) ||
        !eng::ReadWhole(o, "stars", 0, 3, out.stars, error) || !eng::ReadWhole(o, "frames", 0, int64_t{1} << 40, out.frames, error)) {
      // Drops the message's first character, its opening quote, to put the parent key inside the
      // quotes: 'stars' becomes 'recorded.stars'.
      error = "'recorded." + error.substr(1);
      return std::nullopt;
    }
    out.outcome = o.value("outcome", "undecided");
    out.physicsHash = o.value("physicsHash", "");
    r.recorded = out;
  }
  return r;
}

// A path of "-" reads standard input to its end. Errors from parsing and checking get the path in
// front, so the user sees which file is meant.
std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error) {
  std::stringstream buf;
  if (path == "-") {
    buf << std::cin.rdbuf();
  } else {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = "cannot read " + path;
      return std::nullopt;
    }
    buf << in.rdbuf();
  }
  std::string why;
  auto j = eng::ParseJson(buf.str(), &why);
  if (!j) {
    error = path + ": " + why;
    return std::nullopt;
  }
  auto r = ReplayFromJson(*j, error);
  if (!r) error = path + ": " + error;
  return r;
}

bool WriteReplayFile(const std::string& path, const Replay& r, std::string& error) {
  // Written beside the target and renamed over it, so a replay is never
  // left half-written by a crash.
  std::string tmp = path + ".part";
  {
    // The inner block closes the stream before the rename; some systems refuse to rename a file
    // that is still open.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + path;
      return false;
    }
    out << ReplayToJson(r).dump(2) << "\n";
    // Output is buffered, so a full disk may show only at this flush. Without the check an
    // incomplete file would replace a good one.
    if (!out.flush()) {
      error = "cannot write " + path;
      return false;
    }
  }
  std::error_code ec;
  // Both names are in the same directory, so the rename normally stays within one file system and
  // needs no copy.
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    // Reuses `ec`, which loses the reason for the failed rename; the message does not need it.
    std::filesystem::remove(tmp, ec);
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace automation
