#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "automation/session.h"
#include "automation/solver.h"
#include "automation/contactsheet.h"
#include "automation/generator.h"
#include "content/levelfile.h"
#include "content/levelscene.h"
#include "automation/solvetool.h"
#include "tests/game/automation/automation_fixture.h"

using nlohmann::json;

namespace {

class Solver : public autotest::LevelScene {
 protected:
  automation::SolveOptions Quick() {
    automation::SolveOptions o;
    o.jobs = 2;  // through the worker processes
    o.windowReach = 2;
    return o;
  }
};

// The enemy boxed in by walls on every side: no shot can reach it.
std::string WalledInLevel() {
  return R"({"shots": 4, "player": {"x": -8, "y": -4},
  "walls": [{"x": 0, "y": -4.15, "w": 30, "h": 0.3, "look": "ground"},
            {"x": 4.5, "y": -2, "w": 0.3, "h": 4.6, "look": "metal"}, {"x": 7.5, "y": -2, "w": 0.3, "h": 4.6, "look": "metal"},
            {"x": 6, "y": 0.15, "w": 3.3, "h": 0.3, "look": "metal"}],
  "enemies": [{"x": 6, "y": -4}]})";
}

// The open field with a crate held high above the ground: it is still
// falling after the first second.
std::string FallingCrateLevel() {
  return R"({"shots": 4, "player": {"x": -8, "y": -4},
  "walls": [{"x": 0, "y": -4.15, "w": 30, "h": 0.3, "look": "ground"}],
  "boxes": [{"x": 0, "y": 7, "tag": "Box"}],
  "enemies": [{"x": 6, "y": -4}]})";
}

// The enemy behind a wall with a slit at shoulder height: only shots
// through the slit win, a window of a few degrees.
std::string SlitLevel() {
  return R"({"shots": 4, "player": {"x": -8, "y": -4},
  "walls": [{"x": 0, "y": -4.15, "w": 30, "h": 0.3, "look": "ground"},
            {"x": 0, "y": -3.45, "w": 0.4, "h": 1.1, "look": "metal"}, {"x": 0, "y": 2.85, "w": 0.4, "h": 10.3, "look": "metal"}],
  "enemies": [{"x": 6, "y": -4}]})";
}

// The enemy in a metal hut with a slit in its side at chest height, and a
// door shuttling up and down across the slit: shut for the first 0.9 s,
// then open for about half a second of every 2.4 s.
std::string DoorLevel() {
  return R"({"shots": 4, "player": {"x": -8, "y": -4},
  "walls": [{"x": 0, "y": -4.15, "w": 30, "h": 0.3, "look": "ground"},
            {"x": 6.25, "y": -0.35, "w": 5.5, "h": 0.3, "look": "metal"}, {"x": 8.85, "y": -2.25, "w": 0.3, "h": 3.5, "look": "metal"},
            {"x": 3.65, "y": -3.7, "w": 0.3, "h": 0.6, "look": "metal"}, {"x": 3.65, "y": -1.45, "w": 0.3, "h": 1.9, "look": "metal"}],
  "enemies": [{"x": 6, "y": -4}],
  "props": [{"template": "MovingObstacle", "x": 3.3, "y": -2.9, "w": 0.4, "h": 3.6,
             "points": [[3.3, -2.9], [3.3, 0.1]], "params": {"MovingObstacle.speed": 2.5}}]})";
}

// Where something moves the solver searches the moment too: the win waits
// for the door, the wait is stored with the shot and the level check plays
// it; the same aim without the wait hits the door.
TEST_F(Solver, TimesAShotToAMovingDoorAndStoresTheWait) {
  WriteLevels({{"classic/001", DoorLevel()}});
  auto r = automation::SolveLevel(GameMode::Classic, 1, Quick());
  ASSERT_TRUE(r.solved);
  ASSERT_EQ(r.best.size(), 1u);
  const auto& shot = r.best[0];
  ASSERT_TRUE(shot.timing) << "the door moves: the moment is measured";
  EXPECT_GT(shot.shot.wait, 0.2f);
  EXPECT_LT(shot.shot.wait, 1.2f) << "the first time it opens";
  EXPECT_GT(shot.timing->frames(), 5);
  EXPECT_FALSE(shot.timing->capped) << "too early or too late loses: wait " << shot.shot.wait << ", " << shot.timing->early
                                    << " frames earlier to " << shot.timing->late << " later";
  EXPECT_LT(shot.timing->early, automation::WaitFrames(shot.shot)) << "fired at once, it hits the door";
  EXPECT_GE(r.minWindow(), automation::kMinWindow);

  automation::ReplayShot early = shot.shot;
  early.wait = 0;
  std::string stored = automation::WithSolution(DoorLevel(), {shot.shot});
  EXPECT_NE(stored.find("\"wait\": "), std::string::npos) << stored;
  WriteLevels({{"classic/002", stored}, {"classic/003", automation::WithSolution(DoorLevel(), {early})}});
  auto checks = automation::VerifyLevels({GameMode::Classic});
  ASSERT_EQ(checks.size(), 3u);
  EXPECT_TRUE(checks[1].passed()) << checks[1].outcome.outcome;
  EXPECT_FALSE(checks[2].won());

  // The level reader takes the wait; a negative one is refused.
  std::string error;
  EXPECT_TRUE(levelfile::Parse(stored, "door.json", &error)) << error;
  std::string back = std::regex_replace(stored, std::regex("\"wait\": [0-9.]+"), "\"wait\": -1");
  EXPECT_FALSE(levelfile::Parse(back, "door.json", &error)) << back;
  EXPECT_NE(error.find("wait"), std::string::npos) << error;
}

TEST_F(Solver, FindsTheDirectShotWithAFairWindowAndStoresIt) {
  WriteLevels({{"classic/001", autotest::OpenFieldLevel(4, "[]")}});
  auto r = automation::SolveLevel(GameMode::Classic, 1, Quick());
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_TRUE(r.solved);
  ASSERT_EQ(r.best.size(), 1u);
  EXPECT_EQ(r.stars, 3);
  EXPECT_TRUE(r.threeStars());
  EXPECT_TRUE(r.stability.stable) << r.stability.why;
  // A man-sized target 14 units away is a few degrees wide.
  EXPECT_GT(r.minWindow(), 1.0f);
  EXPECT_GT(r.firstShotShare, 0.0);
  EXPECT_LT(r.firstShotShare, 0.5);
  EXPECT_GT(r.firstShotAims, 100);
  EXPECT_GT(r.best[0].angle, -10);  // straight ahead, a little down or up
  EXPECT_LT(r.best[0].angle, 10);

  // Written into the file, it is what the level check plays, and it wins.
  std::string text = autotest::OpenFieldLevel(4, "[]");
  // (another file: the game reads a level file again only when it changes)
  WriteLevels({{"classic/002", automation::WithSolution(text, {r.best[0].shot})}});
  auto checks = automation::VerifyLevels({GameMode::Classic});
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_TRUE(checks[1].passed()) << checks[1].error;
}

// A first shot is counted when it wins, or when it does part of the work
// and the rest of the win finishes it: a miss followed by a last shot that
// wins by itself is the last shot winning, not a right first shot.
TEST_F(Solver, FirstShotShareCountsOnlyShotsThatDoTheirPart) {
  WriteLevels({{"classic/001", autotest::OpenFieldLevel(4, "[]")}, {"classic/002", autotest::TwoEnemyLevel("[]")}});
  auto shot = [](float x, float y) {
    automation::ReplayShot s;
    s.aim = {x, y};
    return s;
  };
  const auto direct = shot(6, -2.9f), sky = shot(-8, 7.5f), ground = shot(4, -2.9f), ledge = shot(8, 1.1f);
  double alone = automation::FirstShotShare(GameMode::Classic, 1, {direct}, Quick());
  EXPECT_GT(alone, 0.0);
  EXPECT_LT(alone, 0.5);
  EXPECT_DOUBLE_EQ(automation::FirstShotShare(GameMode::Classic, 1, {sky, direct}, Quick()), alone)
      << "the misses before a direct shot are not right first shots";

  // Two enemies, one shot each: the first shots that kill the ground enemy
  // count, followed by the ledge shot, though none wins by itself.
  double ledgeAlone = automation::FirstShotShare(GameMode::Classic, 2, {ledge}, Quick());
  double twoShots = automation::FirstShotShare(GameMode::Classic, 2, {ground, ledge}, Quick());
  EXPECT_GT(twoShots, ledgeAlone);
  EXPECT_LT(twoShots, 0.5);
}

TEST_F(Solver, ReportsUnreachableAndRestlessLevels) {
  WriteLevels({{"classic/001", WalledInLevel()}, {"classic/002", FallingCrateLevel()}});
  auto walled = automation::SolveLevel(GameMode::Classic, 1, Quick());
  EXPECT_TRUE(walled.error.empty());
  EXPECT_FALSE(walled.solved);
  EXPECT_TRUE(walled.best.empty());
  EXPECT_EQ(walled.firstShotShare, 0);
  EXPECT_TRUE(walled.stability.stable) << walled.stability.why;

  auto still = automation::CheckStability(GameMode::Classic, 2);
  EXPECT_FALSE(still.stable);
  EXPECT_GT(still.maxMove, 0.05f);
  EXPECT_NE(still.why.find("moved"), std::string::npos) << still.why;
}

TEST_F(Solver, ToolReportsJsonAndWritesTheFile) {
  WriteLevels({{"classic/001", autotest::OpenFieldLevel(4, "[[-8, 7.5]]")}, {"classic/002", WalledInLevel()}});
  automation::ToolOptions o;
  o.solve = {(dataDir / "levels/classic/001.json").string(), (dataDir / "levels/classic/002.json").string()};
  o.json = o.write = true;
  o.jobs = 2;
  o.outDir = (dataDir / "pictures").string();
  std::ostringstream out, err;
  EXPECT_EQ(automation::RunTool(o, out, err), 1) << "the walled-in level is not solved";
  json report = json::parse(out.str());
  ASSERT_EQ(report["levels"].size(), 2u);
  auto& first = report["levels"][0];
  EXPECT_EQ(first["fewestShots"], 1);
  EXPECT_EQ(first["threeStars"], true);
  EXPECT_EQ(first["written"], true);
  EXPECT_GT(first["solution"][0]["window"].get<double>(), 1.0);
  // The win as a picture sequence; none for the level without one.
  auto pictures = dataDir / "pictures" / "classic-001-win.png";
  EXPECT_EQ(first["pictures"], pictures.string());
  ASSERT_TRUE(std::filesystem::exists(pictures));
  EXPECT_GT(std::filesystem::file_size(pictures), 10000u);
  EXPECT_FALSE(report["levels"][1].contains("pictures"));
  EXPECT_EQ(report["levels"][1]["solved"], false);
  EXPECT_EQ(report["levels"][1]["written"], false);
  EXPECT_EQ(report["failed"], 1);

  std::ifstream in(dataDir / "levels/classic/001.json");
  json file = json::parse(in);
  ASSERT_EQ(file["solution"].size(), 1u);
  for (int i : {0, 1}) EXPECT_NEAR(file["solution"][0][i].get<double>(), first["solution"][0]["aim"][i].get<double>(), 1e-6);
  EXPECT_EQ(file["name"], "Open field") << "the rest of the file is kept";

  // A level solved beside another (above, a process each) comes out as
  // when it is solved alone.
  o.solve.pop_back();
  o.jobs = 1;
  o.write = false;
  o.outDir.clear();
  std::ostringstream alone, aloneErr;
  EXPECT_EQ(automation::RunTool(o, alone, aloneErr), 0);
  json again = json::parse(alone.str())["levels"][0];
  for (const char* key : {"solved", "solution", "firstShotShare", "stable", "simulations"})
    EXPECT_EQ(again[key], first[key]) << key;

  o.solve = {(dataDir / "levels/notes.json").string()};
  std::ostringstream bad, badErr;
  EXPECT_EQ(automation::RunTool(o, bad, badErr), 2);
  EXPECT_NE(badErr.str().find("not a level file"), std::string::npos) << badErr.str();
}

// The level check plays the stored solution and fails it when the level
// moves by itself or when a shot holds too narrow a window; the solver and
// the check take one measure of that window, so a stored shot moved towards
// either edge of its window is judged alike by both. (A physics change that
// narrows a window does to the stored shot what these turns do.)
TEST_F(Solver, LevelCheckAndSolverJudgeAKnifeEdgeShotAlike) {
  std::string level = SlitLevel();
  WriteLevels({{"classic/001", level}});
  auto o = Quick();
  o.windowReach = 6;
  auto r = automation::SolveLevel(GameMode::Classic, 1, o);
  ASSERT_TRUE(r.solved);
  const automation::AimWindow& w = r.best[0].window;
  ASSERT_FALSE(w.capped) << r.best[0].angle << " " << w.lo << " " << w.hi;
  ASSERT_GE(w.held(), automation::kMinWindow) << "the solver stores a shot it can hold";

  // Turns from the centre to just inside each edge, each its own level file
  // (the game reads a level file again only when it changes).
  std::vector<float> turns = {0};
  for (float in : {0.1f, 0.2f, 0.3f, 0.4f}) turns.insert(turns.end(), {w.lo + in, w.hi - in});
  std::map<std::string, std::string> files;
  std::vector<std::vector<automation::ReplayShot>> stored;
  for (size_t i = 0; i < turns.size(); ++i) {
    auto turned = automation::TurnShot(GameMode::Classic, 1, {r.best[0].shot}, 0, turns[i]);
    ASSERT_TRUE(turned);
    stored.push_back(*turned);
    char name[32];
    std::snprintf(name, sizeof name, "classic/%03zu", i + 2);
    files[name] = automation::WithSolution(level, *turned);
  }
  files["classic/011"] = automation::WithSolution(FallingCrateLevel(), {r.best[0].shot});
  WriteLevels(files);
  auto checks = automation::VerifyLevels({GameMode::Classic}, {}, 2);
  ASSERT_EQ(checks.size(), 11u);
  int fair = 0;
  for (size_t i = 0; i < turns.size(); ++i) {
    const auto& c = checks[i + 1];
    SCOPED_TRACE(::testing::Message() << "turned " << turns[i] << " of " << w.lo << ".." << w.hi);
    ASSERT_TRUE(c.threeStars());
    EXPECT_TRUE(c.stable);
    float held = automation::ShotWindow(GameMode::Classic, static_cast<int>(i) + 2, stored[i], 0, 1).held();
    EXPECT_EQ(c.passed(), held >= automation::kMinWindow) << "held " << held;
    EXPECT_EQ(c.narrowShot, c.passed() ? -1 : 0);
    if (!c.passed()) {
      EXPECT_LT(c.narrowWindow, automation::kMinWindow);
    }
    fair += c.passed();
  }
  EXPECT_TRUE(checks[1].passed()) << "the centre of the window";
  EXPECT_LT(fair, static_cast<int>(turns.size())) << "the turns reach the knife edge";

  const auto& restless = checks[10];
  EXPECT_FALSE(restless.stable);
  EXPECT_NE(restless.unstable.find("moved"), std::string::npos) << restless.unstable;
  EXPECT_EQ(restless.narrowShot, -1);
  EXPECT_FALSE(restless.passed());
}

// The open field with a crate dropped onto a spring pad at the start: the
// level check catches what only a physics fault does, a body thrown faster
// than the game ever throws one or out of the level, while the stored shot
// still wins with three stars.
TEST_F(Solver, LevelCheckFailsABodyThrownAbsurdlyFastOrOutOfTheLevel) {
  auto padLevel = [](int speed) {
    return R"({"shots": 4, "player": {"x": -8, "y": -4},
    "walls": [{"x": 0, "y": -4.15, "w": 30, "h": 0.3, "look": "ground"}],
    "boxes": [{"x": 0, "y": -1, "tag": "Box"}],
    "props": [{"template": "SpringPad", "x": 0, "y": -3.8, "params": {"SpringPad.launchSpeed": )" +
           std::to_string(speed) + R"(}}],
    "enemies": [{"x": 6, "y": -4}], "solution": [[6, -2.9]]})";
  };
  WriteLevels({{"classic/001", padLevel(8)}, {"classic/002", padLevel(60)}, {"classic/003", padLevel(1500)}});
  auto checks = automation::VerifyLevels({GameMode::Classic});
  ASSERT_EQ(checks.size(), 3u);
  struct Want {
    const char* what;  // in the glitch, or none
    float fastest;     // at least
  } want[] = {{nullptr, 7}, {"outside the view", 59}, {"units a second", 1499}};
  for (size_t i = 0; i < checks.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "level " << i + 1 << ": " << checks[i].glitch);
    ASSERT_TRUE(checks[i].threeStars());
    EXPECT_GE(checks[i].fastestBody, want[i].fastest);
    if (!want[i].what) {
      EXPECT_TRUE(checks[i].glitch.empty());
      EXPECT_EQ(checks[i].farthestOutside, 0);
      continue;
    }
    EXPECT_NE(checks[i].glitch.find(want[i].what), std::string::npos);
    EXPECT_FALSE(checks[i].passed());
  }
}

// The enemy behind a tall wall, reached only off the ceiling, which hangs
// under the HUD's shot counter, just above it in the top band, or low in
// plain sight. The level check flags the stored bank shot that bounces under
// the counter and warns of one in the top band; the solver finds no win it
// would have to bounce under the counter.
std::string CeilingLevel(const char* ceilingY, const char* aim) {
  return std::string(R"({"shots": 4, "player": {"x": -8, "y": -4},
  "walls": [{"x": 0, "y": -4.15, "w": 30, "h": 0.3, "look": "ground"}, {"x": -2, "y": -0.5, "w": 0.4, "h": 7},
            {"x": 0, "y": )") + ceilingY + R"(, "w": 30, "h": 0.3}],
  "enemies": [{"x": 3, "y": -4}], "solution": [)" + aim + "]}";
}

TEST_F(Solver, BankShotsMustBounceInSightOfThePlayer) {
  struct Row {
    const char* ceilingY;
    const char* aim;
    const char* hiddenBy;  // the HUD piece the bounce is under, or none
    bool topBand, solverWins;
  } rows[] = {{"6.3", "[-5.39, 1.64]", "ShotIcons", true, false},
              {"7.85", "[-3.88, 5.35]", nullptr, true, true},
              {"4.5", "[-4.76, 1.25]", nullptr, false, true}};
  std::map<std::string, std::string> files;
  for (size_t i = 0; i < std::size(rows); ++i)
    files["classic/00" + std::to_string(i + 1)] = CeilingLevel(rows[i].ceilingY, rows[i].aim);
  WriteLevels(files);
  // The real level scene, so the HUD stands where players see it; the
  // rest of the game's data beside the test's levels.
  for (const auto& e : std::filesystem::directory_iterator(RICOCHET_SOURCE_DATA))
    if (e.path().filename() != "levels") std::filesystem::create_symlink(e.path(), dataDir / e.path().filename());
  content::RegisterGameScenes();
  auto checks = automation::VerifyLevels({GameMode::Classic});
  ASSERT_EQ(checks.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(::testing::Message() << "ceiling at " << row.ceilingY << ": " << checks[i].hiddenBounce << " "
                                      << checks[i].topBandBounce);
    ASSERT_TRUE(checks[i].threeStars());
    ASSERT_FALSE(checks[i].bounces.empty());
    // The bank shot bounces off the ceiling's underside first.
    float underside = std::stof(row.ceilingY) - 0.15f;
    EXPECT_NEAR(checks[i].bounces[0].at.y, underside, 0.2f);
    EXPECT_EQ(checks[i].passed(), row.hiddenBy == nullptr);
    EXPECT_EQ(checks[i].bounces[0].hiddenBy, row.hiddenBy ? row.hiddenBy : "");
    if (row.hiddenBy) {
      EXPECT_NE(checks[i].hiddenBounce.find(row.hiddenBy), std::string::npos);
    }
    EXPECT_EQ(!checks[i].topBandBounce.empty(), row.topBand);
    auto solved = automation::SolveLevel(GameMode::Classic, static_cast<int>(i + 1), Quick());
    EXPECT_EQ(solved.solved, row.solverWins) << (solved.best.empty() ? "" : automation::ShotToJson(solved.best[0].shot).dump());
  }
}

struct SolutionEdit {
  const char* name;
  std::string before;
  std::vector<automation::ReplayShot> shots;
  std::string after;
};

automation::ReplayShot Gun(float x, float y) {
  automation::ReplayShot s;
  s.aim = {x, y};
  return s;
}

class SolutionText : public ::testing::TestWithParam<SolutionEdit> {};

TEST_P(SolutionText, ReplacesOrAddsOnlyTheSolution) {
  EXPECT_EQ(automation::WithSolution(GetParam().before, GetParam().shots), GetParam().after);
}

automation::ReplayShot Rocket() {
  automation::ReplayShot s = Gun(1.255f, -2);
  s.weapon = 1;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolutionText,
    ::testing::Values(
        SolutionEdit{"Replaced", "{\"shots\": 4,\n  \"solution\": [[1, 2], [3, 4]]\n}", {Gun(-0.994f, 5.376f)},
                     "{\"shots\": 4,\n  \"solution\": [[-0.99, 5.38]]\n}"},
        SolutionEdit{"Added", "{\"shots\": 4\n}\n", {Gun(2, 3), Gun(-1.5f, 0)},
                     "{\"shots\": 4,\n  \"solution\": [[2, 3], [-1.5, 0]]\n}\n"},
        SolutionEdit{"WeaponShotAsObject", "{\"solution\": []}", {Rocket()},
                     "{\"solution\": [{\"weapon\": \"bazooka\", \"aim\": [1.25, -2], \"hold\": 0.05}]}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelOfPath, ModeFolderAndNumber) {
  using P = std::optional<std::pair<GameMode, int>>;
  EXPECT_EQ(automation::LevelOfPath("data/levels/classic/007.json"), P({GameMode::Classic, 7}));
  EXPECT_EQ(automation::LevelOfPath("/x/friendlyfire/032.json"), P({GameMode::FriendlyFire, 32}));
  EXPECT_EQ(automation::LevelOfPath("/x/hostage/033.json"), std::nullopt) << "beyond the mode's levels";
  EXPECT_EQ(automation::LevelOfPath("/x/classic/000.json"), std::nullopt);
  EXPECT_EQ(automation::LevelOfPath("/x/arcade/001.json"), std::nullopt);
  EXPECT_EQ(automation::LevelOfPath("/x/classic/first.json"), std::nullopt);
}

}  // namespace

namespace {

TEST_F(Solver, ContactSheetOfAChapterIsOnePicture) {
  WriteLevels({{"classic/001", autotest::OpenFieldLevel(4, "[]")}, {"classic/002", SlitLevel()}});
  EXPECT_EQ(automation::ChapterLevels(GameMode::Classic, 1), (std::vector<int>{1, 2}));
  EXPECT_TRUE(automation::ChapterLevels(GameMode::Classic, 2).empty());
  automation::ToolOptions o;
  o.contactSheet = "Classic:1";
  o.outDir = (dataDir / "sheets").string();
  o.jobs = 2;
  std::ostringstream out, err;
  EXPECT_EQ(automation::RunTool(o, out, err), 0) << out.str() << err.str();
  auto png = dataDir / "sheets" / "classic-1.png";
  ASSERT_TRUE(std::filesystem::exists(png)) << out.str();
  EXPECT_GT(std::filesystem::file_size(png), 10000u);
  EXPECT_NE(out.str().find("Classic 2: 1 shot of 4"), std::string::npos) << out.str();

  for (const char* bad : {"Classic", "Classic:0", "Arcade:1", "Classic:16"}) {
    o.contactSheet = bad;
    std::ostringstream none, why;
    EXPECT_EQ(automation::RunTool(o, none, why), 2) << bad;
  }
}

}  // namespace

namespace {

// Every archetype gives a level file the game reads, the same for the same
// seed and another for another seed, with every enemy's head below the HUD.
TEST(Generator, LayoutsReadAndVaryBySeed) {
  using automation::Archetype;
  for (Archetype a : {Archetype::Corridor, Archetype::Cover, Archetype::Tower, Archetype::Ledges, Archetype::Bomb,
                      Archetype::LedgesAndCover}) {
    SCOPED_TRACE(automation::ArchetypeName(a));
    std::string text = automation::GenerateLayout(a, 7, "graveyard", "Test");
    EXPECT_EQ(text, automation::GenerateLayout(a, 7, "graveyard", "Test"));
    EXPECT_NE(text, automation::GenerateLayout(a, 8, "graveyard", "Test"));
    std::string error;
    auto level = levelfile::Parse(text, "generated.json", &error);
    ASSERT_TRUE(level) << error << "\n" << text;
    EXPECT_EQ(level->theme, "graveyard");
    EXPECT_FALSE(level->enemies.empty());
    for (auto& e : level->enemies) EXPECT_LT(e.pos.y + 2, 5) << "an enemy's head reaches the HUD";
  }
  auto plan = automation::ChapterPlan(16);
  ASSERT_EQ(plan.size(), 16u);
  EXPECT_EQ(plan[0], Archetype::Ledges) << "the chapter's idea alone comes first";
}

}  // namespace
