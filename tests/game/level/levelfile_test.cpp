/*
 * Checks the path of a level from JSON text to built objects. The table tests feed Parse one
 * broken text each and look for the field named in the message. The disk tests point the resource
 * root at a temporary folder and check what LoadModeLevels and Load return, log and notice as
 * changed. The build tests pass parsed data to BuildLevel and inspect the objects that come out.
 * Test-only templates, registered before the text that names them is parsed, let props, parameters
 * and references be checked apart from the game's own props.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/levelbuilder.h"
#include "content/levelfile.h"
#include "content/templates/registry.h"
#include "engine/core/findobjects.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/reflection/typeregistry.h"
#include "engine/testing/harness.h"
#include "game/level/enemy.h"
#include "game/level/hostages.h"
#include "game/level/hostageschild.h"
#include "game/level/physicslayers.h"
#include "game/weapons/bazooka.h"
#include "game/weapons/changeweapon.h"
#include "game/weapons/laser.h"
#include "game/weapons/pointtowardmouse.h"
#include "game/weapons/thrownade.h"
#include "game/weapons/weapon.h"

namespace {

// A prop that points at another object, to check references by id.
class Pointer : public eng::Behaviour {
  // The two fields are filled by different routes: power by the reflected name \"Pointer.power\"
  // in a prop's params, target by the callback given to the template registry.
  ENG_COMPONENT(Pointer)
 public:
  eng::Ref<eng::GameObject> target;
  float power = 1;
};

// Must run before a text naming TestPointer is parsed, or the prop is refused as an unknown
// template. The list holding \"target\" names the reference the prop takes, which is why the
// table's \"aim\" is refused. The last function is called with the prop and the object its
// reference resolved to.
void RegisterTestProp() {
  templates::Register({"TestPointer",
                       [](const templates::Entry&) {
                         eng::Staging staging;
                         auto* go = eng::GameObject::Create("Pointer");
                         go->AddComponent<Pointer>();
                         return go;
                       },
                       {"target"},
                       [](eng::GameObject* prop, const std::string&, eng::GameObject* target) {
                         prop->GetComponent<Pointer>()->target = target;
                       }});
}

// A printf format: the %s stands just before the closing brace, so an added fragment has to start
// with its own comma. A fragment may repeat a key such as \"enemies\"; the tests below rely on the
// later list being the one that is read.
const char* kBase = R"({"shots": 2, "player": {"x": -9, "y": -6}, "enemies": [{"id": "e1", "x": 5, "y": -6}] %s})";

// Puts the fragment into the base level; an empty one gives the plain valid level with 2 shots and
// one enemy. The result holds at most 4095 characters and anything beyond is cut, so keep a
// fragment shorter than that when its end matters.
std::string With(const std::string& extra) {
  char buf[4096];
  std::snprintf(buf, sizeof buf, kBase, extra.c_str());
  return buf;
}

// The name becomes the end of the test's name, so it must be unique in the table and made of
// letters and digits.
struct BadCase {
  const char* name;
  std::string text;
  const char* expected;  // the field and problem named in the message
};

// Gives a wall fragment whose corners lie evenly on a circle of radius 1, starting at (1, 0) and
// going counter-clockwise. Four points would give steps of a quarter turn: (1, 0), (0, 1), (-1,
// 0), (0, -1), up to rounding.
std::string Polygon(int points) {
  std::string s = R"(, "walls": [{"x": 0, "y": 0, "points": [)";
  for (int i = 0; i < points; ++i) {
    float a = i * 6.2831853f / points;
    s += (i ? "," : "") + std::string("[") + std::to_string(std::cos(a)) + "," + std::to_string(std::sin(a)) + "]";
  }
  return s + "]}]";
}

// n things of a list, `apart` units from each other along x.
std::string Spread(const char* list, int n, float apart, const char* extra = "") {
  // The row starts at x = -400, so 20 things 3 apart end at -400 + 19 * 3 = -343, within the
  // allowed coordinates and far from the base player and enemy. The extra text goes inside each
  // object, so it too needs a leading comma.
  std::string s = std::string(", \"") + list + "\": [";
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::string("{\"x\": ") + std::to_string(i * apart - 400) + ", \"y\": 0" + extra + "}";
  return s + "]";
}

class BadLevelFile : public ::testing::TestWithParam<BadCase> {};

// The template is registered first so that the TestPointer cases fail on the field they are about
// and not on the template name. The expected text only has to occur somewhere in the message,
// which is printed when it does not.
TEST_P(BadLevelFile, RejectedWithTheFieldNamed) {
  RegisterTestProp();
  const BadCase& c = GetParam();
  std::string error;
  auto data = levelfile::Parse(c.text, "levels/test/001.json", &error);
  EXPECT_FALSE(data);
  EXPECT_NE(error.find(c.expected), std::string::npos) << error;
}

// Cases about a missing or wrong top-level field spell out the whole text; the others add one
// fragment to the valid base. Some numbers are worked out: 20 enemies of ten bodies each and 60
// boxes make 260 moving bodies. The flat polygon (0, 0), (1, 0), (2, 0.001) encloses 0.0005, below
// the 0.01 limit. In the crossing one, edge 0 from (0, 0) to (2, 2) meets edge 2 from (2, 0) to
// (0, 2) at (1, 1). Three solution shots exceed the base's 2.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLevelFile,
    ::testing::Values(
        BadCase{"NotJson", "{\"shots\": 3, player", "not valid JSON"},
        BadCase{"NotAnObject", "[1, 2, 3]", "one JSON object"},
        // Limits that keep a frame's physics short.
        BadCase{"TooManyRagdolls", With(Spread("enemies", 21, 3)), "21 enemies and hostages; at most 20"},
        BadCase{"TooManyMovingBodies", With(Spread("enemies", 20, 3) + Spread("boxes", 60, 3, R"(, "tag": "Box")")),
                "260 moving bodies; at most 250"},
        BadCase{"EnemiesOnOneSpot", R"({"shots": 2, "player": {"x": -9, "y": -6}, "enemies": [{"x": 5, "y": -6}, {"x": 5.2, "y": -6}]})",
                "enemies[1]: starts inside enemies[0]"},
        BadCase{"BoxInsideAHostage", With(R"(, "hostages": [{"x": -2, "y": 0}], "boxes": [{"tag": "Box", "x": -2, "y": 1}])"),
                "boxes[0]: starts inside hostages[0]"},
        BadCase{"FlatPolygon", With(R"(, "walls": [{"x": 0, "y": 0, "points": [[0, 0], [1, 0], [2, 0.001]]}])"),
                "walls[0].points: the polygon encloses less than 0.01"},
        BadCase{"CrossingPolygon", With(R"(, "walls": [{"x": 0, "y": 0, "points": [[0, 0], [2, 2], [2, 0], [0, 2]]}])"),
                "walls[0].points: the polygon edges 0 and 2 cross"},
        BadCase{"FarPolygonPoint", With(R"(, "walls": [{"x": 0, "y": 0, "points": [[0, 0], [150, 0], [0, 1]]}])"),
                "walls[0]: has a point more than 100 units"},
        BadCase{"NestedTooDeep", With(", \"solution\": [" + std::string(200000, '[') + std::string(200000, ']') + ", 1]"),
                "nested deeper than 64 levels at line 1"},
        BadCase{"MissingShots", R"({"player": {"x": 0, "y": 0}, "enemies": [{"x": 1, "y": 0}]})", "shots: is missing"},
        BadCase{"TooManyShots", R"({"shots": 40, "player": {"x": 0, "y": 0}})", "shots: must be from 1 to 10"},
        BadCase{"ShotsAsText", R"({"shots": "3", "player": {"x": 0, "y": 0}})", "shots: must be a whole number"},
        BadCase{"ParamPastTheSignedRange",
                With(R"(, "props": [{"template": "TestPointer", "x": 0, "y": 0, "params": {"Pointer.power": 18446744073709551615}}])"),
                "props[0].params.Pointer.power: is out of range"},
        BadCase{"MissingPlayer", R"({"shots": 3, "enemies": [{"x": 1, "y": 0}]})", "player: is missing"},
        BadCase{"CodeOnlyTemplate", With(R"(, "props": [{"template": "Bullet", "x": 0, "y": 0}])"),
                "props[0].template: \"Bullet\" is not a known template"},
        BadCase{"FlatProp", With(R"(, "props": [{"template": "TestPointer", "x": 0, "y": 0, "w": 2, "h": 0}])"),
                "props[0].h: must be a finite number from 0.02"},
        BadCase{"PropWidthWithoutHeight", With(R"(, "props": [{"template": "TestPointer", "x": 0, "y": 0, "w": 2}])"),
                "props[0].h: is missing"},
        BadCase{"UnknownTemplate", With(R"(, "props": [{"template": "Nope", "x": 0, "y": 0}])"),
                "props[0].template: \"Nope\" is not a known template"},
        BadCase{"DanglingId", With(R"(, "props": [{"template": "TestPointer", "x": 0, "y": 0, "refs": {"target": "ghost"}}])"),
                "props[0].refs.target: no object has the id \"ghost\""},
        BadCase{"UnknownReference", With(R"(, "props": [{"template": "TestPointer", "x": 0, "y": 0, "refs": {"aim": "e1"}}])"),
                "props[0].refs.aim"},
        BadCase{"TilePathOfTwoPoints", With(R"(, "walls": [{"x": 0, "y": 0, "paths": [[[0, 0], [1, 0]]]}])"),
                "walls[0].paths[0]: needs at least 3 points"},
        BadCase{"TileWallWithABoxSize", With(R"(, "walls": [{"x": 0, "y": 0, "w": 1, "paths": [[[0, 0], [1, 0], [1, 1]]]}])"),
                "walls[0]: takes one of paths, points, or w and h"},
        BadCase{"SevenDecimalPlaces",
                With(R"(, "walls": [{"x": 0, "y": 0, "paths": [[[0, 0], [1, 0], [1, 1]]], "decimalPlaces": 7}])"),
                "walls[0].decimalPlaces: must be from 1 to 6"},
        BadCase{"SavedPathsOnABoxWall", With(R"(, "walls": [{"x": 0, "y": 0, "w": 1, "h": 1, "savedPaths": []}])"),
                "walls[0].savedPaths: is for walls with paths only"},
        BadCase{"SavedPathWithoutPoints",
                With(R"(, "walls": [{"x": 0, "y": 0, "paths": [[[0, 0], [1, 0], [1, 1]]], "savedPaths": [{"closed": true}]}])"),
                "walls[0].savedPaths[0].points: is missing"},
        BadCase{"NaNLiteral", With(R"(, "walls": [{"x": NaN, "y": 0, "w": 1, "h": 1}])"), "not valid JSON"},
        BadCase{"NaNAsText", With(R"(, "walls": [{"x": "NaN", "y": 0, "w": 1, "h": 1}])"), "walls[0].x: must be a number"},
        BadCase{"HugeCoordinate", With(R"(, "boxes": [{"tag": "Box", "x": 1e39, "y": 0}])"),
                "boxes[0].x: must be a finite number from -1000 to 1000"},
        BadCase{"OverflowingNumber", With(R"(, "walls": [{"x": 1e400, "y": 0, "w": 1, "h": 1}])"), "not valid JSON"},
        BadCase{"TooManyPolygonPoints", With(Polygon(40)), "walls[0].points: has 40 points; at most 32"},
        BadCase{"TooFewPolygonPoints", With(Polygon(2)), "walls[0].points: needs at least 3 points"},
        BadCase{"UnknownBoxTag", With(R"(, "boxes": [{"tag": "Crate", "x": 0, "y": 0}])"), "boxes[0].tag"},
        BadCase{"DuplicateId", With(R"(, "boxes": [{"id": "e1", "tag": "Box", "x": 0, "y": 0}])"), "\"e1\" is used twice"},
        BadCase{"ZeroSizedWall", With(R"(, "walls": [{"x": 0, "y": 0, "w": 0, "h": 1}])"), "walls[0].w"},
        BadCase{"NoEnemies", R"({"shots": 2, "player": {"x": 0, "y": 0}})",
                "enemies: a level needs at least one enemy or a Spawner"},
        BadCase{"ElevenGivenRockets", R"({"shots": 2, "player": {"x": 0, "y": 0, "rockets": 11}, "enemies": [{"x": 5, "y": 0}]})",
                "player.rockets: must be from 0 to 10"},
        BadCase{"NegativeGivenGrenades",
                R"({"shots": 2, "player": {"x": 0, "y": 0, "grenades": -1}, "enemies": [{"x": 5, "y": 0}]})",
                "player.grenades: must be from 0 to 10"},
        BadCase{"UnknownTheme", With(R"(, "theme": "moon")"), "theme: \"moon\" is not a known theme"},
        BadCase{"SolutionLongerThanShots", With(R"(, "solution": [[1, 1], [2, 2], [3, 3]])"), "solution: has more shots"},
        BadCase{"SolutionUnknownWeapon", With(R"(, "solution": [{"aim": [1, 1], "weapon": "laser"}])"),
                "solution[0].weapon: must be \"gun\", \"bazooka\" or \"grenade\""},
        BadCase{"SolutionHoldTooLong", With(R"(, "solution": [{"aim": [1, 1], "weapon": "grenade", "hold": 99}])"),
                "solution[0].hold"},
        BadCase{"PropPointNotAPoint", With(R"(, "props": [{"template": "TestPointer", "x": 0, "y": 0, "points": [[1]]}])"),
                "props[0].points[0]: must be [x, y]"},
        BadCase{"UnknownParamField", With(R"(, "props": [{"template": "TestPointer", "x": 0, "y": 0, "params": {"Pointer.nope": 1}}])"),
                "props[0].params.Pointer.nope"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a bad file on disk: one clear line, nothing built ----

class TempData {
 public:
  // Public so that a test can make further folders or remove files in it.
  std::filesystem::path root;
  TempData() {
    // The process id keeps test programs running side by side out of each other's folder. Two of
    // these in one process would share it, so a test holds one at a time.
    root = std::filesystem::temp_directory_path() / ("ricochet_levels_" + std::to_string(::getpid()));
    // Only the classic folder is made; a test that writes levels of another mode creates that
    // folder itself.
    std::filesystem::create_directories(root / "levels/classic");
    eng::Resources::SetDataRoot(root.string());
  }
  ~TempData() {
    // With an error code, a failed removal does not throw out of the destructor, and the data root
    // is still put back for the tests that follow.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and the
  // next load sees it whole. The folder must exist already; otherwise nothing is written and no
  // error is raised.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};

// The broken file sits between two good ones, so the test also shows that loading carries on after
// it. File 002 is index 1: its template stays in the list with 0 shots, which keeps 003 at index
// 2.
TEST(LevelFileOnDisk, BadFileIsReportedWithPathAndFieldAndBuildsNothing) {
  eng::testing::Harness h;
  TempData data;
  data.Write("levels/classic/001.json", With(""));
  data.Write("levels/classic/002.json", With(R"(, "enemies": [{"x": 5, "y": "low"}])"));
  data.Write("levels/classic/003.json", With(""));
  content::ModeLevels levels = content::LoadModeLevels(GameMode::Classic);
  ASSERT_EQ(levels.templates.size(), 3u) << "a bad file keeps its number";
  EXPECT_EQ(levels.shots, (std::vector<int32_t>{2, 0, 2}));
  ASSERT_EQ(h.log.Count("Level file"), 1);
  std::string line;
  // The count above was asserted to be 1, so the line found here is the only one there is.
  for (auto& l : h.log.lines())
    if (l.text.find("Level file") != std::string::npos) line = l.text;
  EXPECT_NE(line.find("levels/classic/002.json"), std::string::npos) << line;
  EXPECT_NE(line.find("enemies[0].y: must be a number"), std::string::npos) << line;
  // The object count is compared as well as the null result, to catch pieces left in the scene by
  // a build that gave up halfway.
  size_t before = h.scene()->objects().size();
  EXPECT_EQ(eng::Instantiate(levels.templates[1]), nullptr);
  EXPECT_EQ(h.scene()->objects().size(), before);
  EXPECT_NE(eng::Instantiate(levels.templates[2]), nullptr);
}

// The hostage level is loaded first and fails, then the classic one must still load and build. The
// failed level keeps its place in the list, with a null data pointer.
TEST(LevelFileOnDisk, AFileNestedTooDeepBreaksOnlyItself) {
  eng::testing::Harness h;
  TempData data;
  std::filesystem::create_directories(data.root / "levels/hostage");
  data.Write("levels/classic/001.json", With(""));
  data.Write("levels/hostage/001.json", With(", \"x\": " + std::string(200000, '{') ));
  content::ModeLevels hostage = content::LoadModeLevels(GameMode::Hostage);
  content::ModeLevels classic = content::LoadModeLevels(GameMode::Classic);
  ASSERT_EQ(hostage.templates.size(), 1u);
  EXPECT_EQ(hostage.data[0], nullptr);
  EXPECT_EQ(h.log.Count("levels/hostage/001.json: nested deeper than 64 levels"), 1);
  ASSERT_EQ(classic.templates.size(), 1u);
  EXPECT_NE(eng::Instantiate(classic.templates[0]), nullptr);
}

// A mode's levels are kept between level scenes; every way a level can change
// under them is seen by the next load.
TEST(LevelFileOnDisk, AChangedLevelIsReadAgainByTheNextLoad) {
  eng::testing::Harness h;
  TempData data;
  data.Write("levels/classic/001.json", With(""));
  // Each call goes through LoadModeLevels again, so a change made between two calls has to be
  // noticed by the loader itself.
  auto shots = [] { return content::LoadModeLevels(GameMode::Classic).shots; };
  ASSERT_EQ(shots(), (std::vector<int32_t>{2}));
  std::string three = With("");
  // The replaced piece, from the opening quote to the digit 2, is 10 characters long and so is the
  // new one. The file size therefore stays the same and cannot give the edit away.
  three.replace(three.find("\"shots\": 2"), 10, "\"shots\": 3");
  data.Write("levels/classic/001.json", three);  // same size, same second
  EXPECT_EQ(shots(), (std::vector<int32_t>{3})) << "edited in place";
  data.Write("levels/classic/002.json", With(""));
  EXPECT_EQ(shots(), (std::vector<int32_t>{3, 2})) << "a level added";
  // Registered under the path without its extension. The file on disk still says 2 shots, so the 3
  // can only come from the registered text, and 2 returns once it is unregistered.
  eng::Resources::RegisterText("levels/classic/002", three);
  EXPECT_EQ(shots(), (std::vector<int32_t>{3, 3})) << "a text registered in code wins";
  eng::Resources::UnregisterText("levels/classic/002");
  EXPECT_EQ(shots(), (std::vector<int32_t>{3, 2})) << "and goes again";
  std::filesystem::remove(data.root / "levels/classic/002.json");
  EXPECT_EQ(shots(), (std::vector<int32_t>{3})) << "a level removed";
  // Switches from the temporary folder, now holding one classic level, to the project's own data,
  // which must give more than one.
  eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
  EXPECT_GT(shots().size(), 1u) << "another data folder";
}

// Two loads of an unchanged bad file must log two lines, so keeping levels between loads must not
// silence the error. After the file is corrected, the next load returns its 2 shots.
TEST(LevelFileOnDisk, ABadFileIsReportedAtEveryLoadUntilMended) {
  eng::testing::Harness h;
  TempData data;
  data.Write("levels/classic/001.json", With(R"(, "enemies": [{"x": 5, "y": "low"}])"));
  content::LoadModeLevels(GameMode::Classic);
  content::LoadModeLevels(GameMode::Classic);
  EXPECT_EQ(h.log.Count("enemies[0].y: must be a number"), 2);
  data.Write("levels/classic/001.json", With(""));
  EXPECT_EQ(content::LoadModeLevels(GameMode::Classic).shots, (std::vector<int32_t>{2}));
}

// ---- the level format's documentation keeps up with the templates ----

TEST(LevelFileDocs, EveryTemplateALevelCanNameHasItsRow) {
  std::ifstream in(std::string(RICOCHET_SOURCE_DATA) + "/levels/README.md");
  std::stringstream text;
  text << in.rdbuf();
  // A file that could not be opened gives empty text, so this stops the test with one failure
  // instead of one for each template.
  ASSERT_FALSE(text.str().empty());
  // The registry is shared by the whole test program, so the names may include templates
  // registered by other tests; the prefix \"Test\" leaves those out. A row counts only if the name
  // stands in backquotes in a table cell of its own.
  for (const std::string& name : templates::LevelNames())
    if (name.rfind("Test", 0) != 0) {  // this file's own stand-ins
      EXPECT_NE(text.str().find("| `" + name + "` |"), std::string::npos) << name << " is missing from data/levels/README.md";
    }
}

// ---- the chapter of a level number gives its theme ----

TEST(LevelFileTheme, TheChapterOfTheNumberChoosesTheDefault) {
  struct Case {
    GameMode mode;
    int number;
    const char* theme;
  };
  // Levels 16 and 17 are the two sides of the first chapter's end, and 33 comes 16 levels after
  // 17. The number 400 checks that a very high level still gets a theme.
  for (const Case& c : {Case{GameMode::Classic, 1, "city"}, Case{GameMode::Classic, 16, "city"},
                        Case{GameMode::Classic, 17, "shogun"}, Case{GameMode::Hostage, 33, "graveyard"},
                        Case{GameMode::FriendlyFire, 1, "city"}, Case{GameMode::FriendlyFire, 17, "shogun"},
                        Case{GameMode::Classic, 400, "shogun"}})
    EXPECT_EQ(levelfile::ChapterTheme(c.mode, c.number), c.theme) << levelfile::ModeFolder(c.mode) << " " << c.number;
}

// The fourth argument of Parse is the chapter's theme. It fills in for a file that names none;
// naming the same theme gives no warning, and naming another keeps the file's choice with exactly
// one warning.
TEST(LevelFileTheme, AFileMayOverrideItsChapterAndIsWarned) {
  std::string error;
  auto plain = levelfile::Parse(With(""), "inline", &error, "shogun");
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(plain->theme, "shogun");
  EXPECT_TRUE(plain->warnings.empty());
  auto same = levelfile::Parse(With(R"(, "theme": "shogun")"), "inline", &error, "shogun");
  ASSERT_TRUE(same) << error;
  EXPECT_TRUE(same->warnings.empty());
  auto other = levelfile::Parse(With(R"(, "theme": "city")"), "inline", &error, "shogun");
  ASSERT_TRUE(other) << error;
  EXPECT_EQ(other->theme, "city") << "the file wins";
  ASSERT_EQ(other->warnings.size(), 1u);
  EXPECT_EQ(other->warnings[0], "theme: \"city\" is used instead of its chapter's \"shogun\"");
  // Called without a chapter theme, so the default is city.
  auto unknown = levelfile::Parse(With(""), "inline", &error);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->theme, "city") << "no chapter known: the first chapter's";
}

// Here no theme is passed in: Load works out the chapter from the number 17, whose theme is
// shogun, and logs the warning with the file's path in front.
TEST(LevelFileTheme, LoadingAChapterTwoLevelLeftOnCityLogsIt) {
  eng::testing::Harness h;
  TempData data;
  data.Write("levels/classic/017.json", With(R"(, "theme": "city")"));
  auto level = levelfile::Load(GameMode::Classic, 17);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->theme, "city");
  EXPECT_TRUE(h.log.Contains("levels/classic/017.json: theme: \"city\" is used instead of its chapter's \"shogun\""));
}

// ---- a good file builds every piece in its place ----

TEST(LevelFileBuild, EveryKindOfObjectIsBuiltAsTheFileSays) {
  // One level holds a piece of each kind, and the ids given in the text are used below to find the
  // built objects. TestPointer is registered before parsing because the text names it.
  eng::testing::Harness h;
  eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
  RegisterTestProp();
  std::string error;
  auto data = levelfile::Parse(R"({
    "shots": 4, "theme": "graveyard", "player": {"x": -9, "y": -6, "facing": "right", "rockets": 2, "grenades": 10},
    "fireArea": {"x": -8, "y": 0, "w": 12, "h": 16},
    "walls": [{"id": "floor", "x": 0, "y": -7, "w": 28, "h": 2, "look": "ground"},
              {"id": "ramp", "x": 3, "y": -6, "points": [[0, 0], [2, 0], [2, 1.5]], "look": "metal"}],
    "boxes": [{"id": "crate", "tag": "CanDestroyBox", "x": 4, "y": -5.5},
              {"tag": "FallBox", "x": 6, "y": 3, "w": 1.2, "h": 1.2}],
    "enemies": [{"id": "boss", "x": 6, "y": -6, "health": 9, "threshold": 2.5}],
    "hostages": [{"id": "h", "x": 1, "y": -6}],
    "props": [{"template": "TestPointer", "x": 0, "y": 2, "params": {"Pointer.power": 3.5}, "refs": {"target": "crate"}}],
    "solution": [[6, -5], {"aim": [2, 1], "weapon": "grenade", "hold": 0.4}]
  })",
                               "inline", &error);
  // Stops here with the parser's message, since data is dereferenced on the next line.
  ASSERT_TRUE(data) << error;
  eng::GameObject* level = content::BuildLevel(*data);
  ASSERT_TRUE(level);
  // One frame runs before the checks, so they see the level as it is in play and not just as
  // assembled.
  h.Step();

  // Built objects are named by kind and id: \"Wall floor\" from the wall with id \"floor\",
  // \"CanDestroyBox crate\" from the box's tag and id.
  auto* floor = level->transform()->Find("Wall floor");
  ASSERT_TRUE(floor);
  EXPECT_EQ(floor->gameObject()->tag(), "Wall");
  EXPECT_EQ(floor->gameObject()->layer(), PhysicsLayers::Level);
  EXPECT_TRUE(level->transform()->Find("Wall ramp")->gameObject()->GetComponent<eng::PolygonCollider2D>());
  auto* crate = level->transform()->Find("CanDestroyBox crate")->gameObject();
  EXPECT_EQ(crate->GetComponent<eng::Rigidbody2D>()->bodyType(), eng::RigidbodyType2D::Dynamic);
  // This box has no id in the text, so it is looked up by tag. Unlike the crate, which is dynamic
  // from the start, it must begin kinematic.
  auto* fallBox = eng::GameObject::FindWithTag("FallBox");
  ASSERT_TRUE(fallBox);
  EXPECT_TRUE(fallBox->GetComponent<eng::Rigidbody2D>()->isKinematic());

  auto* boss = eng::FindObjectOfType<Enemy>();
  ASSERT_TRUE(boss);
  EXPECT_EQ(boss->maxHealth, 9);
  EXPECT_EQ(boss->currentHealth, 9);
  EXPECT_EQ(boss->damageThreshold, 2.5f);
  EXPECT_TRUE(boss->head);
  // Ten bodies held by nine hinges, the fewest joints that can connect ten parts into one figure.
  // Every part carries the tag and layer, since a shot may touch any of them. The limit on moving
  // bodies counts ten for each enemy, so a change to this number affects the table above too.
  auto parts = boss->GetComponentsInChildren<eng::Rigidbody2D>();
  EXPECT_EQ(parts.size(), 10u);
  EXPECT_EQ(boss->GetComponentsInChildren<eng::HingeJoint2D>().size(), 9u);
  for (auto* rb : parts) {
    EXPECT_EQ(rb->gameObject()->tag(), "Enemy");
    EXPECT_EQ(rb->gameObject()->layer(), PhysicsLayers::Ragdoll);
  }

  auto* hostage = eng::FindObjectOfType<Hostages>();
  ASSERT_TRUE(hostage);
  for (auto* part : hostage->GetComponentsInChildren<HostagesChild>()) {
    EXPECT_EQ(part->gameObject()->tag(), "Hostages");
    EXPECT_TRUE(part->GetComponent<eng::Rigidbody2D>()->isKinematic()) << "held";
  }

  auto* player = eng::GameObject::FindWithTag("Player");
  ASSERT_TRUE(player);
  auto* arm = player->transform()->Find("ArmWithGun");
  ASSERT_TRUE(arm);
  EXPECT_TRUE(arm->gameObject()->GetComponent<PointTowardMouse>());
  auto* changer = arm->gameObject()->GetComponent<ChangeWeapon>();
  ASSERT_TRUE(changer);
  // The three weapons are the children checked below: Gun, Gun (1) and Nade.
  EXPECT_EQ(changer->totalWeapon, 3);
  // The gun has to be the first child; the weapon check further down takes it by index 0.
  EXPECT_EQ(arm->GetChild(0)->name(), "Gun");
  auto* bazooka = player->transform()->Find("ArmWithGun/Gun (1)");
  ASSERT_TRUE(bazooka);
  EXPECT_EQ(bazooka->gameObject()->GetComponent<Bazooka>()->currentAmmo, 2) << "the level's rockets";
  auto* thrower = player->transform()->Find("ArmWithGun/Nade");
  ASSERT_TRUE(thrower);
  // Ten is the highest number of grenades the format accepts; the table above refuses 11 rockets
  // and -1 grenades.
  EXPECT_EQ(thrower->gameObject()->GetComponent<ThrowNade>()->currentNadeNumber, 10) << "and grenades";
  auto* weapon = arm->GetChild(0)->gameObject()->GetComponent<Weapon>();
  ASSERT_TRUE(weapon);
  EXPECT_TRUE(weapon->laser);
  EXPECT_TRUE(weapon->spawnPos);
  EXPECT_TRUE(weapon->projectileTemplate);

  auto* pointer = eng::FindObjectOfType<Pointer>();
  ASSERT_TRUE(pointer);
  // The text refers to the id \"crate\", so the reference must lead to the very object found by
  // name earlier, not to a copy.
  EXPECT_EQ(pointer->target.get(), crate);
  EXPECT_EQ(pointer->power, 3.5f);

  // The fire area must be a trigger, so that it detects what enters it without blocking it.
  auto* area = eng::GameObject::FindWithTag("CanFire");
  ASSERT_TRUE(area);
  EXPECT_TRUE(area->GetComponent<eng::BoxCollider2D>()->isTrigger());
}

// The first prop sets every optional value and the second none, so the builder's entry can be
// checked for both what was given and what was left out.
TEST(LevelFileBuild, APropBuilderSeesItsOwnEntry) {
  eng::testing::Harness h;
  std::vector<templates::Entry> seen;
  templates::Register({"TestPad", [&seen](const templates::Entry& entry) {
                         // The entry is copied, because the checks read it after the build is
                         // over.
                         seen.push_back(entry);
                         eng::Staging staging;
                         auto* go = eng::GameObject::Create("Pad");
                         // The size comes from the entry when the level gives one and is 1 by 1
                         // otherwise. Position and angle are left alone here, so the values
                         // checked at the end must come from the level builder.
                         go->AddComponent<eng::BoxCollider2D>(entry.size.value_or(eng::Vector2{1, 1}));
                         return go;
                       }});
  std::string error;
  auto data = levelfile::Parse(With(R"(, "props": [
      {"id": "wide", "template": "TestPad", "x": 2, "y": -3, "angle": 30, "w": 4, "h": 0.5, "params": {"Pointer.power": 2}},
      {"template": "TestPad", "x": -1, "y": 1}])"),
                               "inline", &error);
  ASSERT_TRUE(data) << error;
  eng::GameObject* level = content::BuildLevel(*data);
  // Asserted before indexing; the entries arrive in the order of the props in the text.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].id, "wide");
  EXPECT_EQ(seen[0].pos, (eng::Vector2{2, -3}));
  EXPECT_EQ(seen[0].angle, 30);
  EXPECT_EQ(seen[0].size, (eng::Vector2{4, 0.5f}));
  ASSERT_EQ(seen[0].params.size(), 1u);
  EXPECT_EQ(seen[0].params[0].first, "Pointer.power");
  EXPECT_FALSE(seen[1].size) << "no size given: the template's own";

  // The level builder still places what the builder made.
  std::vector<eng::BoxCollider2D*> pads;
  // Other pieces of the level may have box colliders as well, so the pads are picked out by name.
  for (auto* c : level->GetComponentsInChildren<eng::BoxCollider2D>())
    if (c->gameObject()->name() == "Pad") pads.push_back(c);
  ASSERT_EQ(pads.size(), 2u);
  EXPECT_EQ(pads[0]->size(), (eng::Vector2{4, 0.5f}));
  EXPECT_EQ(pads[0]->transform()->position().x, 2);
  // Compared with a small tolerance because the angle is a rounded floating-point value when read
  // back.
  EXPECT_NEAR(pads[0]->transform()->eulerAngles().z, 30, 1e-3);
  EXPECT_EQ(pads[1]->size(), (eng::Vector2{1, 1}));
}

// The id \"gone\" stands in the text, even though after the prop that refers to it, so parsing
// succeeds, unlike the table's \"ghost\" case. Only the build finds out that there is no object
// behind it: the level is still built, the target stays empty and a line is logged.
TEST(LevelFileBuild, AReferenceToAPropThatWasNotBuiltIsLeftEmpty) {
  eng::testing::Harness h;
  RegisterTestProp();
  // This builder returns null, as one that declines to make its prop.
  templates::Register({"TestDeclining", [](const templates::Entry&) { return static_cast<eng::GameObject*>(nullptr); }});
  std::string error;
  auto data = levelfile::Parse(With(R"(, "props": [{"template": "TestPointer", "x": 0, "y": 0, "refs": {"target": "gone"}},
                                                  {"id": "gone", "template": "TestDeclining", "x": 1, "y": 0}])"),
                               "inline", &error);
  ASSERT_TRUE(data) << error;
  ASSERT_TRUE(content::BuildLevel(*data));
  auto* pointer = eng::FindObjectOfType<Pointer>();
  ASSERT_TRUE(pointer);
  EXPECT_FALSE(pointer->target);
  EXPECT_TRUE(h.log.Contains("target names \"gone\", which was not built"));
}

}  // namespace

// Registers the type under the name Pointer with power as its one field, which is what makes
// \"Pointer.power\" a valid parameter and \"Pointer.nope\" an error. The target is not listed,
// since it is set by the reference callback.
ENG_REGISTER(Game, "", Pointer, eng::Behaviour) { t.Field("power", &Pointer::power); }
