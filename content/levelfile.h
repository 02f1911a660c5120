#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/vector2.h"
#include "engine/reflection/typeregistry.h"
#include "game/level/savekeys.h"

// A level as its data file describes it (data/levels/<mode>/NNN.json; the
// format is documented in data/levels/README.md). The reader checks every
// field before anything is built, so a file is either built whole or not
// at all.
namespace eng {
class FolderWatch;
}

namespace levelfile {

inline constexpr int kFormat = 1;
inline constexpr float kMaxCoordinate = 1000;  // world units from the origin
inline constexpr int kMaxShots = 10;
inline constexpr int kMaxGivenStock = 10;  // rockets or grenades a level gives
inline constexpr int kMaxPolygonPoints = 32;
inline constexpr int kMaxTilePaths = 32;
inline constexpr int kMaxTilePathPoints = 256;

struct Placed {
  std::string id;  // empty when nothing refers to it
  eng::Vector2 pos;
  float angle = 0;  // degrees, counter-clockwise
};

struct Wall : Placed {
  std::string tag = "Wall";  // or "Untagged": ground that hurts nobody
  std::string look = "brick";
  eng::Vector2 size{1, 0.3f};
  std::vector<eng::Vector2> points;  // a polygon (relative to pos) instead of a box
  // Built from tiles: the merged outline paths of a composite collider
  // (relative to pos), instead of a box or a polygon.
  std::vector<std::vector<eng::Vector2>> paths;
  // Tile walls: the outline kept by `ricochet --convert-composites`, for
  // rebuilding the wall as one rounded polygon.
  struct SavedPath {
    std::vector<eng::Vector2> points;
    bool closed = false;
  };
  std::vector<SavedPath> savedPaths;
  bool precisionFix = true;
  int decimalPlaces = 3;
};

struct Box : Placed {
  std::string tag;  // "Box", "CanDestroyBox" or "FallBox"
  eng::Vector2 size{1, 1};
  bool dynamic = true;
  float mass = 1;
};

struct Ragdoll : Placed {  // pos: between the feet
  float health = 5;
  float threshold = 1;
  bool facingLeft = true;
  bool held = true;  // hostages only: tied to a post until released
};

struct Prop : Placed {
  std::string templateName;
  std::optional<eng::Vector2> size;  // w and h, when the file gives them
  std::vector<std::pair<std::string, eng::Value>> params;  // "Type.field" = value
  std::vector<std::pair<std::string, std::string>> refs;   // reference name = id
  std::vector<eng::Vector2> points;  // world points the template lays itself out by (waypoints, rope ends)
};

struct LevelData {
  std::string path;
  GameMode mode = GameMode::Classic;  // the folder it was read from
  std::string name;
  int shots = 0;
  std::string theme = "city";  // the chapter's, unless the file names one
  eng::Vector2 player;
  bool playerFacingLeft = false;
  // Rockets and grenades the level gives the player for each try, on top of
  // the stock the player has bought.
  int givenRockets = 0, givenGrenades = 0;
  // The fireable area; the whole view when the file gives none.
  eng::Vector2 fireCenter{0, 0};
  eng::Vector2 fireSize{28.5f, 16};
  std::vector<Wall> walls;
  std::vector<Box> boxes;
  std::vector<Ragdoll> enemies;
  std::vector<Ragdoll> hostages;
  std::vector<Prop> props;
  // The aim point (world units) of each shot of a known win.
  std::vector<eng::Vector2> solution;
  std::vector<int> solutionWeapons;  // of each shot: 0 the first weapon, 1 the bazooka, 2 the grenades
  // What is odd but allowed ("theme: ... is used instead of its chapter's ...").
  std::vector<std::string> warnings;
};

// The themes a level may name (the backdrop and the look of its walls).
const std::vector<std::string>& Themes();

// Parses and checks a level. On a fault: none, and `error` says which
// field is wrong and why ("enemies[1].x: must be a number"). A level whose
// chapter is known gets the chapter's theme unless it names its own, and a
// warning when it does.
std::optional<LevelData> Parse(const std::string& text, const std::string& path, std::string* error,
                               const std::string& chapterTheme = {});

// Reads "levels/<mode>/NNN.json" from the data folder. Faults are logged as
// "Level file <path>: <field>: <problem>" and give none.
// Warnings are logged as "Level file <path>: <warning>".
std::optional<LevelData> Load(GameMode mode, int number);
std::optional<LevelData> LoadPath(const std::string& resourcePath, const std::string& chapterTheme = {});
// The theme of the chapter a mode's level number falls in.
std::string ChapterTheme(GameMode mode, int number);

// "levels/classic/007" for Classic level 7.
std::string ResourcePath(GameMode mode, int number);
const char* ModeFolder(GameMode mode);

// A shot's weapon: "gun", "bazooka", "grenade" (or 0, 1, 2); none for
// anything else.
std::optional<int> WeaponIndex(const nlohmann::json& v);
const char* WeaponName(int index);

// How many levels the mode has on disk: 001, 002, ... up to the first gap.
int CountLevels(GameMode mode);

// Whether what was read from a mode's level folder still holds: until
// something in the folder changes or the game data changes. Renew before
// reading, so a change made meanwhile is seen next time.
class FolderMark {
 public:
  FolderMark();
  ~FolderMark();
  bool Current() const;
  void Renew(GameMode mode);
  void Forget();  // read again next time, whatever happens

 private:
  std::unique_ptr<eng::FolderWatch> watch_;
  uint64_t resources_ = 0;
};

}  // namespace levelfile
