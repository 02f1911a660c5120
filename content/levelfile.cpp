/*
 * Turns a level's JSON text into a checked LevelData, keeps parsed levels for reuse, and counts
 * the levels a mode has on disk. Load works out the resource path and chapter theme, LoadPath
 * fetches the text and consults its cache, and Parse runs the readers in kSteps over one Reader
 * and one LevelData. The Reader is the state those steps share: the ids seen so far, the chapter's
 * theme and the first fault, which makes Parse give no level. Later steps rely on what earlier
 * ones read, so the table's order matters. Counting is separate and goes back to the disk when its
 * FolderMark no longer holds.
 */
#include "content/levelfile.h"
#include "content/levellimits.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "content/art/scenery.h"
#include "content/templates/registry.h"
#include "engine/core/debug.h"
#include "engine/core/folderwatch.h"
#include "engine/core/jsontext.h"
#include "engine/core/resources.h"
#include "game/menu/chapterpanelmanager.h"

namespace levelfile {

using nlohmann::json;

const std::vector<std::string>& Themes() { return art::ThemeNames(); }

// Classic shares the final return with any value outside the enum, so the result is never null.
const char* ModeFolder(GameMode mode) {
  switch (mode) {
    case GameMode::Hostage: return "hostage";
    case GameMode::Nade: return "nade";
    case GameMode::FriendlyFire: return "friendlyfire";
    case GameMode::Classic: break;
  }
  return "classic";
}

// The number is padded to at least three digits, so 7 gives "007" and 1000 stays "1000". The
// result has no extension; code that looks for the file itself adds ".json".
std::string ResourcePath(GameMode mode, int number) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", number);
  return std::string("levels/") + ModeFolder(mode) + "/" + buf;
}

namespace {

// The first fault found; every check stops at it.
struct Fault {
  std::string field, problem;
};

// The getters share one convention: they return false after recording a fault, and an optional key
// that is absent returns true and leaves `out` as it was. Defaults therefore come from whatever
// the caller put in `out` beforehand.
class Reader {
 public:
  std::optional<Fault> fault;
  std::set<std::string> ids;  // every id given so far
  std::string chapterTheme;   // the theme the level's chapter gives; empty when unknown

  // Keeps the earliest fault and ignores later ones, so a reader may carry on after a failure
  // without hiding its cause. It returns false so that a check can end with `return Fail(...)`.
  bool Fail(const std::string& field, const std::string& problem) {
    if (!fault) fault = Fault{field, problem};
    return false;
  }

  // Both limits are inclusive, and callers that give none get -1000 to 1000. The value is checked
  // as a double before it is narrowed to float.
  bool Number(const json& obj, const std::string& key, const std::string& field, float& out, bool required,
              float lo = -kMaxCoordinate, float hi = kMaxCoordinate) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(field, "is missing") : true;
    if (!it->is_number()) return Fail(field, "must be a number");
    double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi)
      return Fail(field, "must be a finite number from " + eng::ToText(lo) + " to " + eng::ToText(hi));
    out = static_cast<float>(v);
    return true;
  }

  // The value is compared as 64-bit before it is narrowed, so 5000000000 is refused rather than
  // cut down to an int. A number written with a decimal point, such as 2.0, is not an integer to
  // the JSON library and is refused too.
  bool Integer(const json& obj, const std::string& key, const std::string& field, int& out, bool required, int lo,
               int hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(field, "is missing") : true;
    if (!it->is_number_integer()) return Fail(field, "must be a whole number");
    auto v = it->get<int64_t>();
    if (v < lo || v > hi) return Fail(field, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = static_cast<int>(v);
    return true;
  }

  // The length is counted in bytes: 200 passes and 201 fails. `out` is already overwritten when
  // the length check fails, so it must not be used after a false return.
  bool Text(const json& obj, const std::string& key, const std::string& field, std::string& out, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Fail(field, "is missing") : true;
    if (!it->is_string()) return Fail(field, "must be a text");
    out = it->get<std::string>();
    if (out.size() > 200) return Fail(field, "is too long");
    return true;
  }

  bool Bool(const json& obj, const std::string& key, const std::string& field, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return Fail(field, "must be true or false");
    out = it->get<bool>();
    return true;
  }

  // Accepts [x, y] or {"x": ..., "y": ...}, both coordinates being required in either form.
  bool Point(const json& v, const std::string& field, eng::Vector2& out) {
    if (v.is_array()) {
      if (v.size() != 2) return Fail(field, "must be [x, y]");
      // Wrapping the pair in a temporary object lets Number do the type and range checks, while
      // faults are still named by position, as in "solution[2][1]".
      json obj = {{"x", v[0]}, {"y", v[1]}};
      return Number(obj, "x", field + "[0]", out.x, true) && Number(obj, "y", field + "[1]", out.y, true);
    }
    if (!v.is_object()) return Fail(field, "must be an object with x and y");
    return Number(v, "x", field + ".x", out.x, true) && Number(v, "y", field + ".y", out.y, true);
  }

  bool Object(const json& v, const std::string& field) { return v.is_object() ? true : Fail(field, "must be an object"); }

  // Reads each entry of the list `key` (at most `max`) with `read`, until
  // the first fault.
  template <typename ReadOne>
  void Each(const json& root, const std::string& key, size_t max, ReadOne read) {
    const json* list = nullptr;
    // An earlier fault, a bad list and an absent list all mean that `read` is not called. An
    // absent list is no fault, so a list that must exist needs its own check in the caller.
    if (fault || !List(root, key, max, list) || !list) return;
    for (size_t i = 0; i < list->size() && !fault; ++i) read((*list)[i], key + "[" + std::to_string(i) + "]");
  }

  // `out` stays null when the key is absent, which still counts as success. Otherwise it points
  // into `root`, so it is valid only while that document lives.
  bool List(const json& root, const std::string& key, size_t max, const json*& out) {
    out = nullptr;
    auto it = root.find(key);
    if (it == root.end()) return true;
    if (!it->is_array()) return Fail(key, "must be a list");
    if (it->size() > max) return Fail(key, "has more than " + std::to_string(max) + " entries");
    out = &*it;
    return true;
  }

  bool Placement(const json& v, const std::string& field, Placed& p) {
    if (!Object(v, field)) return false;
    if (!Text(v, "id", field + ".id", p.id, false)) return false;
    // A missing id and an empty one both leave p.id empty, so the key itself is looked up to tell
    // them apart; only an id that is written out must be non-empty.
    if (v.contains("id")) {
      if (p.id.empty()) return Fail(field + ".id", "must not be empty");
      // The set is shared by the whole level, so a wall and a prop cannot have the same id either.
      // It is also what CheckReferences searches later.
      if (!ids.insert(p.id).second) return Fail(field + ".id", "\"" + p.id + "\" is used twice");
    }
    return Number(v, "x", field + ".x", p.pos.x, true) && Number(v, "y", field + ".y", p.pos.y, true) &&
           Number(v, "angle", field + ".angle", p.angle, false, -360, 360);
  }

  // With `required` false, w and h are independent: giving only w changes size.x and keeps the
  // default size.y.
  bool Size(const json& v, const std::string& field, eng::Vector2& size, bool required) {
    return Number(v, "w", field + ".w", size.x, required, 0.02f, 100) &&
           Number(v, "h", field + ".h", size.y, required, 0.02f, 100);
  }

  bool ReadRagdoll(const json& v, const std::string& field, Ragdoll& r, bool hostage) {
    if (!Placement(v, field, r)) return false;
    if (!Number(v, "health", field + ".health", r.health, false, 0.01f, 10000)) return false;
    if (!Number(v, "threshold", field + ".threshold", r.threshold, false, 0, 10000)) return false;
    // Starting from the struct's own default means that a file without "facing" leaves
    // r.facingLeft unchanged by the assignment below.
    std::string facing = r.facingLeft ? "left" : "right";
    if (!Text(v, "facing", field + ".facing", facing, false)) return false;
    if (facing != "left" && facing != "right") return Fail(field + ".facing", "must be \"left\" or \"right\"");
    r.facingLeft = facing == "left";
    if (hostage) return Bool(v, "held", field + ".held", r.held);
    // Refused rather than ignored, so that an enemy entry cannot carry a setting that has no
    // effect.
    if (v.contains("held")) return Fail(field + ".held", "is for hostages only");
    return true;
  }

  // The JSON type picks the type held in the eng::Value: 5 becomes an int32_t, 5.0 a float and [1,
  // 2] a Vector2. Integers must be tested before is_number, which is true for them as well.
  bool ParamValue(const json& v, const std::string& field, eng::Value& out) {
    if (v.is_boolean()) out = v.get<bool>();
    else if (v.is_number_integer()) {
      // Read as signed, a number past the signed 64-bit range would wrap round.
      if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))
        return Fail(field, "is out of range");
      // The unsigned test above has already turned away anything over INT32_MAX, so this
      // conversion cannot wrap; what remains to catch is mostly numbers below INT32_MIN.
      auto i = v.get<int64_t>();
      if (i < INT32_MIN || i > INT32_MAX) return Fail(field, "is out of range");
      out = static_cast<int32_t>(i);
    } else if (v.is_number()) {
      double d = v.get<double>();
      if (!std::isfinite(d) || std::fabs(d) > 1e6) return Fail(field, "must be a finite number");
      out = static_cast<float>(d);
    } else if (v.is_string()) out = v.get<std::string>();
    else if (v.is_array() && v.size() == 2) {
      eng::Vector2 p;
      if (!Point(v, field, p)) return false;
      out = p;
    } else return Fail(field, "must be a number, a text, true/false or [x, y]");
    return true;
  }
};

// ---- one reader per part of the file, in the order faults are reported ----

using Step = void (*)(Reader& r, const json& root, LevelData& d);

// "format" may be left out, but if present it must equal kFormat; with kFormat at 1, a 2 is
// refused. This runs first, so a wrong format is reported ahead of faults in the rest of the
// level.
void ReadHeader(Reader& r, const json& root, LevelData& d) {
  int format = kFormat;
  r.Integer(root, "format", "format", format, false, kFormat, kFormat);
  r.Text(root, "name", "name", d.name, false);
  r.Integer(root, "shots", "shots", d.shots, true, 1, kMaxShots);
}

// The chapter's theme unless the file names another; a file that does is
// told so, since its chapter intro will show the chapter's map.
void ReadTheme(Reader& r, const json& root, LevelData& d) {
  // Set before the file's own theme is read, so it serves as the default. With no chapter theme
  // and none in the file, LevelData's "city" stays.
  if (!r.chapterTheme.empty()) d.theme = r.chapterTheme;
  if (!root.contains("theme") || !r.Text(root, "theme", "theme", d.theme, false)) return;
  const auto& t = Themes();
  if (std::find(t.begin(), t.end(), d.theme) == t.end()) r.Fail("theme", "\"" + d.theme + "\" is not a known theme");
  else if (!r.chapterTheme.empty() && d.theme != r.chapterTheme)
    d.warnings.push_back("theme: \"" + d.theme + "\" is used instead of its chapter's \"" + r.chapterTheme + "\"");
}

void ReadPlayer(Reader& r, const json& root, LevelData& d) {
  if (!root.contains("player")) {
    r.Fail("player", "is missing");
    return;
  }
  // Indexing a const json object by a key it lacks is undefined in the JSON library, so the
  // missing case has to return before this line.
  if (!r.Object(root["player"], "player")) return;
  const json& p = root["player"];
  r.Number(p, "x", "player.x", d.player.x, true);
  r.Number(p, "y", "player.y", d.player.y, true);
  std::string facing = "right";
  if (r.Text(p, "facing", "player.facing", facing, false) && facing != "left" && facing != "right")
    r.Fail("player.facing", "must be \"left\" or \"right\"");
  // The local starts as "right", so a player without "facing" looks right, unlike ragdolls, which
  // look left by default.
  d.playerFacingLeft = facing == "left";
  r.Integer(p, "rockets", "player.rockets", d.givenRockets, false, 0, kMaxGivenStock);
  r.Integer(p, "grenades", "player.grenades", d.givenGrenades, false, 0, kMaxGivenStock);
}

// Without the key, LevelData's default area of 28.5 by 16 around the origin stays. Once the key is
// there, x, y, w and h are all required.
void ReadFireArea(Reader& r, const json& root, LevelData& d) {
  if (!root.contains("fireArea") || !r.Object(root["fireArea"], "fireArea")) return;
  const json& f = root["fireArea"];
  r.Number(f, "x", "fireArea.x", d.fireCenter.x, true);
  r.Number(f, "y", "fireArea.y", d.fireCenter.y, true);
  r.Size(f, "fireArea", d.fireSize, true);
}

// A list of [x, y] points of `lo` to `hi` points.
void ReadPointList(Reader& r, const json& pts, const std::string& f, size_t lo, size_t hi, std::vector<eng::Vector2>& out) {
  // The count is settled before any point is read, so an overlong list fails at once. Both bounds
  // are inclusive.
  if (!pts.is_array()) r.Fail(f, "must be a list of [x, y]");
  else if (pts.size() < lo) r.Fail(f, "needs at least " + std::to_string(lo) + " points");
  else if (pts.size() > hi)
    r.Fail(f, "has " + std::to_string(pts.size()) + " points; at most " + std::to_string(hi) + " are allowed");
  else
    for (size_t k = 0; k < pts.size() && !r.fault; ++k) {
      eng::Vector2 p;
      if (r.Point(pts[k], f + "[" + std::to_string(k) + "]", p)) out.push_back(p);
    }
}

void ReadWallPoints(Reader& r, const json& v, const std::string& f, Wall& w) {
  // The caller must have checked that "points" exists, since a const json cannot be indexed by an
  // absent key. At least 3 points are needed to enclose an area.
  ReadPointList(r, v["points"], f + ".points", 3, kMaxPolygonPoints, w.points);
  if (v.contains("w") || v.contains("h")) r.Fail(f, "takes either points or w and h, not both");
}

// Looser than the outline paths: a saved path may have no points at all and may hold one more than
// kMaxTilePathPoints, that is 257.
void ReadSavedPaths(Reader& r, const json& v, const std::string& f, Wall& w) {
  r.Each(v, "savedPaths", kMaxTilePaths, [&](const json& s, const std::string& sf) {
    Wall::SavedPath saved;
    if (!r.Object(s, f + "." + sf)) return;
    if (!s.contains("points")) r.Fail(f + "." + sf + ".points", "is missing");
    else ReadPointList(r, s["points"], f + "." + sf + ".points", 0, kMaxTilePathPoints + 1, saved.points);
    r.Bool(s, "closed", f + "." + sf + ".closed", saved.closed);
    w.savedPaths.push_back(std::move(saved));
  });
}

// A wall built from tiles: its outline paths, and what the authoring command saved.
void ReadWallPaths(Reader& r, const json& v, const std::string& f, Wall& w) {
  r.Each(v, "paths", kMaxTilePaths, [&](const json& path, const std::string& pf) {
    // The path is added first and filled in place. Nothing else is added to w.paths during the
    // read, so the reference from back() stays valid.
    w.paths.emplace_back();
    ReadPointList(r, path, f + "." + pf, 3, kMaxTilePathPoints, w.paths.back());
  });
  // Each accepts an empty list without complaint, so "paths": [] is caught here.
  if (!r.fault && w.paths.empty()) r.Fail(f + ".paths", "needs at least one path");
  ReadSavedPaths(r, v, f, w);
  r.Bool(v, "precisionFix", f + ".precisionFix", w.precisionFix);
  r.Integer(v, "decimalPlaces", f + ".decimalPlaces", w.decimalPlaces, false, 1, 6);
  if (v.contains("points") || v.contains("w") || v.contains("h")) r.Fail(f, "takes one of paths, points, or w and h");
}

void ReadWalls(Reader& r, const json& root, LevelData& d) {
  r.Each(root, "walls", 200, [&](const json& v, const std::string& f) {
    Wall w;
    // Only a bad placement ends the entry early. The checks below may run on after a fault,
    // because Fail keeps the first one and Parse then discards the level, half-read walls
    // included.
    if (!r.Placement(v, f, w)) return;
    r.Text(v, "tag", f + ".tag", w.tag, false);
    if (w.tag != "Wall" && w.tag != "Untagged") r.Fail(f + ".tag", "must be \"Wall\" or \"Untagged\"");
    r.Text(v, "look", f + ".look", w.look, false);
    if (w.look != "brick" && w.look != "concrete" && w.look != "metal" && w.look != "ground" && w.look != "wood")
      r.Fail(f + ".look", "must be brick, concrete, metal, wood or ground");
    // The shape is chosen by which key is present: paths first, then points, then w and h, which
    // are required only in the last case. The first two readers refuse a mix.
    if (v.contains("paths")) ReadWallPaths(r, v, f, w);
    else if (v.contains("points")) ReadWallPoints(r, v, f, w);
    else r.Size(v, f, w.size, true);
    // These keys are read by ReadWallPaths alone, so on a box or polygon wall they would otherwise
    // be dropped silently.
    for (const char* key : {"savedPaths", "precisionFix", "decimalPlaces"})
      if (!v.contains("paths") && v.contains(key)) r.Fail(f + "." + key, "is for walls with paths only");
    d.walls.push_back(std::move(w));
  });
}

void ReadBoxes(Reader& r, const json& root, LevelData& d) {
  r.Each(root, "boxes", 200, [&](const json& v, const std::string& f) {
    Box b;
    if (!r.Placement(v, f, b)) return;
    if (r.Text(v, "tag", f + ".tag", b.tag, true) && b.tag != "Box" && b.tag != "CanDestroyBox" && b.tag != "FallBox")
      r.Fail(f + ".tag", "must be \"Box\", \"CanDestroyBox\" or \"FallBox\"");
    // The default depends on the tag, so this must come after the tag is read and before
    // "dynamic", which may override it. A FallBox stays non-dynamic unless the file says
    // otherwise.
    b.dynamic = b.tag != "FallBox";
    r.Size(v, f, b.size, false);
    r.Bool(v, "dynamic", f + ".dynamic", b.dynamic);
    r.Number(v, "mass", f + ".mass", b.mass, false, 0.01f, 1000);
    d.boxes.push_back(std::move(b));
  });
}

void ReadEnemies(Reader& r, const json& root, LevelData& d) {
  r.Each(root, "enemies", 50, [&](const json& v, const std::string& f) {
    Ragdoll e;
    if (r.ReadRagdoll(v, f, e, false)) d.enemies.push_back(e);
  });
}

void ReadHostages(Reader& r, const json& root, LevelData& d) {
  r.Each(root, "hostages", 50, [&](const json& v, const std::string& f) {
    Ragdoll h;
    if (r.ReadRagdoll(v, f, h, true)) d.hostages.push_back(h);
  });
}

// "Type.field": value, for fields the reflection can set.
void ReadPropParams(Reader& r, const json& params, const std::string& f, Prop& p) {
  if (!r.Object(params, f + ".params")) return;
  for (auto it = params.begin(); it != params.end() && !r.fault; ++it) {
    std::string pf = f + ".params." + it.key();
    // Splits at the first dot: "A.b.c" asks for the field "b.c" of type "A".
    auto dot = it.key().find('.');
    if (dot == std::string::npos) {
      r.Fail(pf, "must be named Type.field");
      return;
    }
    const eng::TypeInfo* type = eng::TypeRegistry::Get().Find(it.key().substr(0, dot));
    // An unknown type and an unknown field both end as a null `field`, so one check covers them,
    // along with fields that have no setter.
    const eng::FieldInfo* field = type ? type->FindField(it.key().substr(dot + 1)) : nullptr;
    if (!field || !field->set) {
      r.Fail(pf, "is not a field that can be set");
      return;
    }
    eng::Value value;
    if (r.ParamValue(it.value(), pf, value)) p.params.emplace_back(it.key(), value);
  }
}

// Reference name: id, for the names the template takes; the ids are checked
// once the whole file is read.
void ReadPropRefs(Reader& r, const json& refs, const std::string& f, const templates::Template& entry, Prop& p) {
  if (!r.Object(refs, f + ".refs")) return;
  for (auto it = refs.begin(); it != refs.end() && !r.fault; ++it) {
    std::string rf = f + ".refs." + it.key();
    const auto& names = entry.references;
    if (std::find(names.begin(), names.end(), it.key()) == names.end()) {
      r.Fail(rf, "\"" + p.templateName + "\" takes no reference of that name");
      return;
    }
    if (!it.value().is_string()) {
      r.Fail(rf, "must be the id of an object");
      return;
    }
    // Only the reference's name is checked here. The id may belong to a prop further down the
    // list, so CheckReferences looks it up later.
    p.refs.emplace_back(it.key(), it.value().get<std::string>());
  }
}

void ReadProps(Reader& r, const json& root, LevelData& d) {
  r.Each(root, "props", 100, [&](const json& v, const std::string& f) {
    Prop p;
    if (!r.Placement(v, f, p)) return;
    if (!r.Text(v, "template", f + ".template", p.templateName, true)) return;
    const templates::Template* entry = templates::Find(p.templateName);
    // A template can be registered and still be refused, if it is not marked for use in levels.
    if (!entry || !entry->inLevels) {
      r.Fail(f + ".template", "\"" + p.templateName + "\" is not a known template");
      return;
    }
    // Either key makes both required, so a prop has a complete size or none. The local is needed
    // because p.size is an optional that must stay empty when the file gives no size.
    if (v.contains("w") || v.contains("h")) {
      eng::Vector2 size;
      if (!r.Size(v, f, size, true)) return;
      p.size = size;
    }
    if (v.contains("points"))
      r.Each(v, "points", 32, [&](const json& pt, const std::string& pf) {
        eng::Vector2 q;
        if (r.Point(pt, f + "." + pf, q)) p.points.push_back(q);
      });
    // A fault inside Each does not leave this lambda, so the flag is tested before going on.
    if (!r.fault && v.contains("params")) ReadPropParams(r, v["params"], f, p);
    if (!r.fault && v.contains("refs")) ReadPropRefs(r, v["refs"], f, *entry, p);
    d.props.push_back(std::move(p));
  });
}

// References may point forward, so they are checked once every id is known.
void CheckReferences(Reader& r, const json&, LevelData& d) {
  // The set holds ids from walls, boxes, enemies, hostages and props, so a reference can name any
  // of them, the prop itself included.
  for (size_t i = 0; i < d.props.size() && !r.fault; ++i)
    for (auto& [name, id] : d.props[i].refs)
      if (!r.ids.count(id)) r.Fail("props[" + std::to_string(i) + "].refs." + name, "no object has the id \"" + id + "\"");
}

// A shot is an aim point [x, y], or {"aim": [x, y], "weapon": "gun" |
// "bazooka" | "grenade", "hold": seconds, "wait": seconds} for the other
// weapons, for grenade throws, whose strength depends on how long the
// pointer was held, and for shots timed to a moving obstacle.
void ReadSolution(Reader& r, const json& root, LevelData& d) {
  r.Each(root, "solution", kMaxShots, [&](const json& v, const std::string& f) {
    eng::Vector2 p;
    // An object without "aim" is read as a plain point, so {"x": 3, "y": 4} works like [3, 4] and
    // uses the gun.
    if (!v.is_object() || !v.contains("aim")) {
      // The two vectors are filled together so that one index finds both the aim and the weapon of
      // a shot.
      if (r.Point(v, f, p)) d.solution.push_back(p), d.solutionWeapons.push_back(0);
      return;
    }
    if (!r.Point(v["aim"], f + ".aim", p)) return;
    if (v.contains("weapon") && !WeaponIndex(v["weapon"])) {
      r.Fail(f + ".weapon", "must be \"gun\", \"bazooka\" or \"grenade\"");
      return;
    }
    // Both times are only validated, from 0 to 60 seconds; LevelData has no place for them.
    float hold = 0, wait = 0;
    if (!r.Number(v, "hold", f + ".hold", hold, false, 0, 60) || !r.Number(v, "wait", f + ".wait", wait, false, 0, 60)) return;
    d.solution.push_back(p);
    d.solutionWeapons.push_back(v.contains("weapon") ? *WeaponIndex(v["weapon"]) : 0);
  });
  // The list limit above is the general kMaxShots; this one is the level's own. With "shots": 3, a
  // solution of 4 points is refused. It relies on ReadHeader having run.
  if (!r.fault && static_cast<int>(d.solution.size()) > d.shots) r.Fail("solution", "has more shots than the level allows");
}

void CheckEnemies(Reader& r, const json&, LevelData& d) {
  // A spawner's enemy comes as the level starts, when there is no other.
  bool spawner = std::any_of(d.props.begin(), d.props.end(), [](const Prop& p) { return p.templateName == "Spawner"; });
  // Must run after ReadProps, since a Spawner among the props stands in for a listed enemy.
  if (!r.fault && d.enemies.empty() && !spawner) r.Fail("enemies", "a level needs at least one enemy or a Spawner");
}

void CheckLevelLimits(Reader& r, const json&, LevelData& d) {
  // The limits are judged on a complete level only; after a fault some of the data may be missing
  // or half read.
  if (r.fault) return;
  if (auto f = CheckLimits(d)) r.Fail(f->field, f->problem);
}

// A new top-level part of the file is one more reader here.
const Step kSteps[] = {ReadHeader,   ReadTheme,    ReadPlayer, ReadFireArea,    ReadWalls,    ReadBoxes,
                       ReadEnemies,  ReadHostages, ReadProps,  CheckReferences, ReadSolution, CheckEnemies,
                       CheckLevelLimits};

}  // namespace

std::optional<LevelData> Parse(const std::string& text, const std::string& path, std::string* error,
                               const std::string& chapterTheme) {
  // `error` may be null when the caller does not want the reason. Faults about the text as a whole
  // have no field, so they are given without the "field: " prefix.
  auto fail = [&](const std::string& field, const std::string& problem) -> std::optional<LevelData> {
    if (error) *error = field.empty() ? problem : field + ": " + problem;
    return std::nullopt;
  };
  std::string why;
  auto parsed = eng::ParseJson(text, &why);
  if (!parsed) return fail("", why);
  json& root = *parsed;
  if (!root.is_object()) return fail("", "the file must hold one JSON object");

  Reader r;
  r.chapterTheme = chapterTheme;
  LevelData d;
  d.path = path;
  // The steps are all called even after a fault, which is harmless because Fail keeps the first. A
  // new step must therefore cope with data that an earlier one left incomplete.
  for (Step step : kSteps) step(r, root, d);
  if (r.fault) return fail(r.fault->field, r.fault->problem);
  return d;
}

std::optional<LevelData> LoadPath(const std::string& resourcePath, const std::string& chapterTheme) {
  auto text = eng::Resources::LoadText(resourcePath);
  std::string shown = resourcePath + ".json";
  // The full path is used in messages and as the cache key when it can be resolved; otherwise the
  // resource path with ".json" takes its place.
  if (auto full = eng::Resources::DataPath(shown)) shown = *full;
  if (!text) {
    eng::Debug::LogError("Level file " + shown + ": cannot be read");
    return std::nullopt;
  }
  // Each level scene reads every level of every mode (the level lists), so a
  // file is parsed again only when its text has changed.
  static std::map<std::string, std::pair<std::string, LevelData>> parsed;
  auto known = parsed.find(shown);
  // The chapter's theme is part of the comparison because it decides both the level's theme and
  // its warnings. The caller gets a copy, so changing it does not touch the kept level.
  if (known != parsed.end() && known->second.first == *text + chapterTheme) return known->second.second;
  std::string error;
  auto data = Parse(*text, shown, &error, chapterTheme);
  if (!data) {
    eng::Debug::LogError("Level file " + shown + ": " + error);
    // Failures are not kept, so a broken file is parsed and logged again on each load. Warnings
    // are logged only when a file is really parsed, not when it comes from the cache.
    return data;
  }
  for (const auto& w : data->warnings) eng::Debug::LogWarning("Level file " + shown + ": " + w);
  parsed.insert_or_assign(shown, std::pair{*text + chapterTheme, *data});
  return data;
}

// Goes from the level number to its chapter, from there to the panel row holding that chapter, and
// from the row to its theme.
std::string ChapterTheme(GameMode mode, int number) {
  return art::ThemeOfRow(ChapterPanelManager::RowHolding(ChapterPanelManager::ChapterIndex(mode, number)));
}

std::optional<LevelData> Load(GameMode mode, int number) {
  auto d = LoadPath(ResourcePath(mode, number), ChapterTheme(mode, number));
  // LoadPath knows only a path, so the level still has the default Classic mode until it is set
  // here.
  if (d) d->mode = mode;
  return d;
}

// The JSON parser stores whole numbers from 0 up as unsigned, so 0, 1 and 2 are taken by the first
// branch. A signed value gives none, and so does a fraction such as 1.0, which is neither an
// integer nor a text.
std::optional<int> WeaponIndex(const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    uint64_t i = v.get<uint64_t>();
    return i <= 2 ? std::optional<int>(static_cast<int>(i)) : std::nullopt;
  }
  if (v.is_number_integer()) return std::nullopt;  // negative
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  if (s == "gun") return 0;
  if (s == "bazooka") return 1;
  if (s == "grenade") return 2;
  return std::nullopt;
}

// The reverse of WeaponIndex for 0 to 2; any other index is named "gun".
const char* WeaponName(int index) {
  switch (index) {
    case 1: return "bazooka";
    case 2: return "grenade";
    default: return "gun";
  }
}

namespace {

// With 001, 002 and 004 on disk the result is 2, as the search stops at the missing 003.
// SaveKeys::LevelCount caps it, so extra files beyond that are not counted.
int CountFiles(GameMode mode) {
  int n = 0;
  while (n < SaveKeys::LevelCount(mode)) {
    auto path = eng::Resources::DataPath(ResourcePath(mode, n + 1) + ".json");
    // The overload taking an error code does not throw: a file that cannot be examined simply ends
    // the count.
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) break;
    ++n;
  }
  return n;
}

}  // namespace

// The constructor and destructor are defined here because the header only declares
// eng::FolderWatch, and unique_ptr needs the complete type to delete it.
FolderMark::FolderMark() = default;
FolderMark::~FolderMark() = default;

// A missing watch counts as out of date, which covers a new mark, a forgotten one and a folder
// that cannot be watched.
bool FolderMark::Current() const { return watch_ && resources_ == eng::Resources::version() && !watch_->Changed(); }

void FolderMark::Renew(GameMode mode) {
  auto folder = eng::Resources::DataPath(std::string("levels/") + ModeFolder(mode));
  watch_ = folder ? std::make_unique<eng::FolderWatch>(*folder) : nullptr;
  if (watch_ && !watch_->watching()) watch_.reset();  // then it is read every time
  resources_ = eng::Resources::version();
}

// Without a watch, Current is false until the next Renew.
void FolderMark::Forget() { watch_.reset(); }

int CountLevels(GameMode mode) {
  // Every menu visit and every level start asks, and Classic has 240 files
  // to look for.
  struct Kept {
    FolderMark mark;
    int count = 0;
  };
  static std::map<GameMode, Kept> kept;
  // A mode's first call creates an entry whose mark has no watch, so it falls through to the
  // count.
  Kept& k = kept[mode];
  if (k.mark.Current()) return k.count;
  // The watch starts before the files are counted, so one added during the count makes the mark
  // stale instead of being missed.
  k.mark.Renew(mode);
  k.count = CountFiles(mode);
  return k.count;
}

}  // namespace levelfile
