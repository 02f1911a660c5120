/*
 * Runs the command that saves the tile wall outlines of a level file back into that file, and
 * checks the exit code, the messages and the file's text afterwards. The fixture gives a test a
 * temporary level, which Run converts in place and Read fetches again for comparison. Good input
 * must gain only the saved paths and come out the same when converted twice, while refused input
 * returns 2 and stays untouched.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/levelfile.h"
#include "engine/testing/harness.h"
#include "tools/debugdraw/compositeauthoring.h"

namespace fs = std::filesystem;

namespace {

// A level with one box wall and one tile wall of two paths: a square that
// ends where it starts and an open L.
const char* kLevel = R"({
  "format": 1,
  "name": "Tiles",
  "shots": 2,
  "player": {"x": -9, "y": -6},
  "walls": [
    {"id": "floor", "x": 0, "y": -7, "w": 28, "h": 2},
    {"id": "tiles", "x": 3, "y": 0, "look": "metal", "paths": [[[0, 0], [1, 0], [1, 1], [0, 1], [0, 0]], [[2, 0], [3, 0], [3, 0.1]]]}
  ],
  "enemies": [{"x": 5, "y": -6}],
  "solution": [[6, -4.8]]
})";

class ConvertCommand : public ::testing::Test {
 protected:
  // The process id keeps test processes that run side by side out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("ricochet_convert_" + std::to_string(::getpid()));
  fs::path file = dir / "001.json";
  eng::testing::Harness h;

  void SetUp() override {
    fs::create_directories(dir);
    Write(kLevel);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The temporary stream closes at the end of the statement, so the text is written out before the
  // command opens the file. Opening truncates, so a second Write replaces the level from SetUp.
  void Write(const std::string& text) { std::ofstream(file) << text; }
  std::string Read() const {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int Run(std::string* out = nullptr, std::string* err = nullptr) {
    std::ostringstream o, e;
    int code = debugdraw::ConvertComposites(file.string(), o, e);
    if (out) *out = o.str();
    if (err) *err = e.str();
    return code;
  }
};

TEST_F(ConvertCommand, SavesEachPathWithItsClosingAndKeepsTheRestOfTheFile) {
  std::string out;
  ASSERT_EQ(Run(&out), 0);
  // The square's 5 points, its repeated start included, and the 3 of the L make 8.
  EXPECT_NE(out.find("walls[1] (tiles): 2 paths saved, a polygon of 8 points"), std::string::npos) << out;
  std::string text = Read();
  std::string error;
  auto level = levelfile::Parse(text, file.string(), &error);
  ASSERT_TRUE(level) << error;
  const auto& wall = level->walls[1];
  ASSERT_EQ(wall.savedPaths.size(), 2u);
  EXPECT_EQ(wall.savedPaths[0].points, wall.paths[0]);
  EXPECT_TRUE(wall.savedPaths[0].closed) << "ends where it starts";
  EXPECT_EQ(wall.savedPaths[1].points, wall.paths[1]);
  EXPECT_FALSE(wall.savedPaths[1].closed);
  EXPECT_NE(text.find("[3, 0.1]"), std::string::npos) << "numbers as written: " << text;

  // Everything else is as it was, in the same order.
  auto before = nlohmann::ordered_json::parse(kLevel), after = nlohmann::ordered_json::parse(text);
  after["walls"][1].erase("savedPaths");
  EXPECT_EQ(after, before);
  // The parsed comparison does not see whitespace, so the raw text ahead of the walls is compared
  // too.
  EXPECT_EQ(text.substr(0, text.find("\"walls\"")), std::string(kLevel).substr(0, std::string(kLevel).find("\"walls\"")));

  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Read(), text) << "a second conversion writes the same file";
}

struct BadInput {
  const char* name;
  const char* text;  // nullptr: no file at all
  const char* error;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ConvertCommandRefuses : public ConvertCommand, public ::testing::WithParamInterface<BadInput> {};

TEST_P(ConvertCommandRefuses, SaysWhyAndLeavesTheFile) {
  const BadInput& c = GetParam();
  // SetUp has already written a valid level, so the case without text has to delete it.
  if (c.text) Write(c.text);
  else fs::remove(file);
  std::string out, err;
  EXPECT_EQ(Run(&out, &err), 2);
  EXPECT_NE(err.find(c.error), std::string::npos) << err;
  if (c.text) {
    EXPECT_EQ(Read(), c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConvertCommandRefuses,
    ::testing::Values(BadInput{"Missing", nullptr, "cannot be read"}, BadInput{"NotJson", "{\"shots\": ", "not valid JSON"},
                      BadInput{"BrokenTileWall",
                               R"({"shots": 1, "player": {"x": 0, "y": 0}, "enemies": [{"x": 1, "y": 0}],
                                   "walls": [{"x": 0, "y": 0, "paths": [[[0, 0]]]}]})",
                               "walls[0].paths[0]: needs at least 3 points"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConvertCommand, ALevelWithoutTileWallsIsNotRewritten) {
  // The three spaces after the first comma would be lost if the JSON were parsed and dumped again,
  // so equal text shows that the file was left alone.
  const char* plain = R"({"shots": 1,   "player": {"x": 0, "y": 0}, "enemies": [{"x": 1, "y": 0}]})";
  Write(plain);
  std::string out;
  EXPECT_EQ(Run(&out), 0);
  EXPECT_NE(out.find("has no tile walls"), std::string::npos);
  EXPECT_EQ(Read(), plain);
}

}  // namespace
