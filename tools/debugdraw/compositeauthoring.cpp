/*
 * Rewrites a level file with outline paths taken from its tile walls. The text is parsed twice,
 * once into a level from which walls can be built and once into JSON that is edited and written
 * back. Each wall with paths is built as a temporary object, converted, and its saved paths are
 * put into the JSON under the same wall index. The file is replaced only after all walls are done,
 * so an early error leaves it as it was.
 */
#include "tools/debugdraw/compositeauthoring.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "content/levelfile.h"
#include "content/templates.h"
#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/physics/collider2d.h"
#include "tools/debugdraw/compositetopolygonconverter.h"

namespace debugdraw {

namespace {

using Json = nlohmann::ordered_json;

// A float as the shortest text that reads back as the same float, so 0.1
// stays 0.1 in the file.
Json Number(float f) { return Json::parse(eng::ToText(f)); }

// A point's two numbers become an array, while pairs that start with a string become an object,
// giving {"points": [[1, 0.5], [2, 0.5]], "closed": false}.
Json SavedPathsJson(const CompositeToPolygonConverter& converter) {
  Json list = Json::array();
  for (const auto& saved : converter.savedPaths) {
    Json points = Json::array();
    for (eng::Vector2 p : saved.points) points.push_back({Number(p.x), Number(p.y)});
    list.push_back({{"points", points}, {"closed", saved.isClosed}});
  }
  return list;
}

// The authoring order: the composite first, the outline saved from it, then
// the rebuild as a polygon with the tile colliders switched off.
int Convert(CompositeToPolygonConverter& converter) {
  // composite() returns null until this has run.
  converter.CacheComponents();
  eng::CompositeCollider2D* composite = converter.composite();
  if (!composite) return 0;
  // Paths already held by the converter would otherwise stay in front of the new ones and end up
  // in the polygon too.
  converter.savedPaths.clear();
  for (int i = 0; i < composite->pathCount(); ++i) {
    auto path = composite->GetPath(i);
    converter.savedPaths.push_back({path, CompositeToPolygonConverter::IsPathClosed(path)});
  }
  // Old polygons go before the new one is added, so the lookup below finds the rebuilt collider
  // and counts its points.
  converter.ClearPolygonColliders();
  converter.DisableTileMapColliders();
  converter.ConvertToPolygonColliders();
  auto* polygon = converter.gameObject()->GetComponent<eng::PolygonCollider2D>();
  return polygon ? polygon->GetTotalPointCount() : 0;
}

// Values on one line: {"x": 1, "y": [2, 3]}.
std::string Inline(const Json& j) {
  // Each rendered value has at least one character, so an empty string here means that no entry
  // has been added yet and no comma is due.
  std::string s;
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) s += (s.empty() ? "" : ", ") + Json(key).dump() + ": " + Inline(value);
    return "{" + s + "}";
  }
  if (j.is_array()) {
    for (const auto& value : j) s += (s.empty() ? "" : ", ") + Inline(value);
    return "[" + s + "]";
  }
  return j.dump();
}

// The level files' layout: one key a line, and one entry a line in lists of objects.
std::string LevelText(const Json& doc) {
  std::string s = "{\n";
  bool first = true;
  for (const auto& [key, value] : doc.items()) {
    s += (first ? "  " : ",\n  ") + Json(key).dump() + ": ";
    first = false;
    // The first element decides the layout for the whole list; an empty list is written inline as
    // [].
    bool listOfObjects = value.is_array() && !value.empty() && value[0].is_object();
    if (!listOfObjects) {
      s += Inline(value);
      continue;
    }
    s += "[\n";
    for (size_t i = 0; i < value.size(); ++i) s += "    " + Inline(value[i]) + (i + 1 < value.size() ? ",\n" : "\n");
    s += "  ]";
  }
  return s + "\n}\n";
}

// The text goes to a neighbouring file first, and a failed write returns before the rename, so the
// level file is not left half written.
bool WriteFile(const std::string& path, const std::string& text) {
  std::string temp = path + ".converting";
  {
    // The inner block closes the stream before the file is renamed.
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!(f << text) || !f.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

}  // namespace

int ConvertComposites(const std::string& levelFile, std::ostream& out, std::ostream& err) {
  std::ifstream in(levelFile, std::ios::binary);
  std::stringstream text;
  // Streaming an empty buffer sets the fail bit, so an empty file is also reported as unreadable.
  if (!in || !(text << in.rdbuf())) {
    err << "Level file " << levelFile << ": cannot be read\n";
    return 2;
  }
  std::string error;
  auto level = levelfile::Parse(text.str(), levelFile, &error);
  if (!level) {
    err << "Level file " << levelFile << ": " << error << "\n";
    return 2;
  }
  Json doc = Json::parse(text.str());
  int tiled = 0;
  // The index serves both the parsed walls and the JSON array, so the two must keep the same order
  // and length.
  for (size_t i = 0; i < level->walls.size(); ++i) {
    const auto& wall = level->walls[i];
    if (wall.paths.empty()) continue;
    eng::GameObject* go = content::BuildWall(nullptr, wall, level->theme);
    auto* converter = go->GetComponent<CompositeToPolygonConverter>();
    int points = Convert(*converter);
    doc["walls"][i]["savedPaths"] = SavedPathsJson(*converter);
    out << "walls[" << i << "]" << (wall.id.empty() ? "" : " (" + wall.id + ")") << ": "
        << converter->savedPaths.size() << (converter->savedPaths.size() == 1 ? " path" : " paths")
        << " saved, a polygon of " << points << " points\n";
    // The converter belongs to this object, so its paths are copied and reported before it is
    // destroyed.
    eng::DestroyImmediate(go);
    ++tiled;
  }
  // Without tile walls the file is not even reformatted.
  if (tiled == 0) {
    out << levelFile << " has no tile walls; nothing to write\n";
    return 0;
  }
  if (!WriteFile(levelFile, LevelText(doc))) {
    err << "Level file " << levelFile << ": cannot be written\n";
    return 2;
  }
  out << "Wrote " << levelFile << " (" << tiled << (tiled == 1 ? " tile wall" : " tile walls") << ")\n";
  return 0;
}

}  // namespace debugdraw
